/*
 * Checks the registry that creates interfaces by name, the listener list, and the shared default
 * project objects. The registry and the project helper keep state between calls, so a test that
 * changes them puts them back: one unregisters its name, the other sets the project to null. The
 * listener tests use plain counters and a local list, and so leave nothing behind.
 */
#include "nhdl/InterfaceManager.h"
#include "nhdl/HdlProject.h"

#include <gtest/gtest.h>

namespace {

struct Listener
{
    int updates = 0;
};

class CountingInterface : public Qorv::Interface
{
  public:
    Qorv::ListenerList<Listener> listeners;
};

// Hands out its one member object on each call and counts the calls, so tests can compare
// addresses. Nothing is allocated, and the object lives exactly as long as the factory.
class OnceFactory : public Qorv::InterfaceFactory
{
  public:
    Qorv::Interface* createInterface() override
    {
        ++created;
        return &object;
    }
    void release(Qorv::Interface* o) override
    {
        EXPECT_EQ(o, &object);
        ++released;
    }
    CountingInterface object;
    int created = 0, released = 0;
};

} // namespace

TEST(InterfaceManager, RegistersLooksUpAndReleasesByName)
{
    Qorv::InterfaceManager& m = Qorv::InterfaceManager::instance();
    EXPECT_EQ(&m, &Qorv::InterfaceManager::instance());

    // The manager hands back this same address, so the name must be unregistered before these
    // locals go out of scope.
    OnceFactory factory, other;
    ASSERT_TRUE(m.registerInterface("ITestInterface", &factory));
    EXPECT_FALSE(m.registerInterface("ITestInterface", &other)); // the name is taken
    EXPECT_FALSE(m.registerInterface("", &other));
    EXPECT_FALSE(m.registerInterface("INull", nullptr));
    EXPECT_TRUE(m.isRegistered("ITestInterface"));
    EXPECT_EQ(m.findFactory("ITestInterface"), &factory);

    Qorv::Interface* obj = m.createInterface("ITestInterface");
    EXPECT_EQ(obj, &factory.object);
    EXPECT_EQ(obj->getDescription(), "");
    m.releaseInterface("ITestInterface", obj);
    EXPECT_EQ(factory.created, 1);
    EXPECT_EQ(factory.released, 1);

    EXPECT_TRUE(m.unRegisterInterface("ITestInterface"));
    EXPECT_FALSE(m.unRegisterInterface("ITestInterface"));
    EXPECT_EQ(m.findFactory("ITestInterface"), nullptr);
    EXPECT_EQ(m.createInterface("ITestInterface"), nullptr);
    m.releaseInterface("ITestInterface", obj); // no factory: nothing happens
    EXPECT_EQ(factory.released, 1);
    // The refused registrations above never replaced the first factory.
    EXPECT_EQ(other.created, 0);
}

TEST(ListenerList, AddRemoveAndNotifyOverACopy)
{
    Qorv::ListenerList<Listener> list;
    Listener a, b, c;
    list.notify([](Listener* l) { ++l->updates; }); // nobody listening: nothing happens

    list.add(&a);
    list.add(&b);
    list.add(&a); // duplicates are kept
    list.notify([](Listener* l) { ++l->updates; });
    EXPECT_EQ(a.updates, 2);
    EXPECT_EQ(b.updates, 1);

    EXPECT_TRUE(list.remove(&a)); // the first one only
    EXPECT_EQ(list.snapshot(), (std::vector<Listener*>{&b, &a}));
    EXPECT_FALSE(list.remove(&c));

    // Changes made while notifying do not disturb the walk in progress.
    int calls = 0;
    // The walk runs over a copy of {b, a}. b is called first, removes a and adds c; a is still
    // called and c is not, giving two calls. A listener removed during a notification can
    // therefore be called once more and must stay alive until the walk ends.
    list.notify([&](Listener* l) {
        ++calls;
        if (l == &b) {
            list.remove(&a);
            list.add(&c);
        }
    });
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(list.snapshot(), (std::vector<Listener*>{&b, &c}));
}

TEST(HdlProject, DefaultObjectsAndReplacement)
{
    auto project = NHdl::ITolmInterfacesHelper::getHdlProject();
    ASSERT_TRUE(project);
    EXPECT_FALSE(project->getDirectory().empty());
    EXPECT_EQ(NHdl::ITolmInterfacesHelper::getHdlProject(), project); // one shared object

    auto tolm = NHdl::ITolmInterfacesHelper::getTolm();
    ASSERT_TRUE(tolm);
    // The default object is inert but callable: no result files, time zero, no running simulation,
    // and stimulators are turned down.
    EXPECT_TRUE(tolm->getResultFiles({"/top/clk"}, "/w/doc.toc").empty());
    EXPECT_EQ(tolm->getCurrentTime(), 0);
    EXPECT_FALSE(tolm->isSimulationRunning());
    EXPECT_FALSE(tolm->addStimulators({"/top/clk"}, project.get()));

    auto mine = std::make_shared<NHdl::HdlProject>("/w/proj", "proj");
    NHdl::ITolmInterfacesHelper::setHdlProject(mine);
    EXPECT_EQ(NHdl::ITolmInterfacesHelper::getHdlProject()->getName(), "proj");
    // Null drops the replacement and brings the default back. Only the directories are compared
    // below, so the default need not be the same object as before.
    NHdl::ITolmInterfacesHelper::setHdlProject(nullptr);
    EXPECT_NE(NHdl::ITolmInterfacesHelper::getHdlProject(), mine);
    EXPECT_EQ(project->getDirectory(), NHdl::ITolmInterfacesHelper::getHdlProject()->getDirectory());
}
