/*
 * Hands out the process-wide project and simulator objects from two function-local slots, filling
 * an empty slot with a default when it is asked for. The getters return a shared_ptr copy, so an
 * object a caller holds survives a later replacement.
 */
#include "nhdl/HdlProject.h"

#include <filesystem>
#include <system_error>

namespace NHdl {

HdlProject::HdlProject(std::string directory, std::string name)
    : m_directory(std::move(directory)), m_name(std::move(name))
{
}

std::vector<std::string> Tolm::getResultFiles(const std::vector<std::string>&, const std::string&) const
{
    return {};
}

void Tolm::setCompanionFile(const std::string&) {}

bool Tolm::addStimulators(const std::vector<std::string>&, HdlProject*)
{
    return false;
}

namespace {

std::shared_ptr<HdlProject> makeDefaultProject()
{
    // The directory is read when the slot is filled, so a later change of the current directory is
    // not followed.
    std::error_code ec;
    std::filesystem::path dir = std::filesystem::current_path(ec);
    if (ec)
        dir = ".";
    std::string name = dir.filename().string();
    // The root "/" has no filename part, so the project is then named "/".
    if (name.empty())
        name = dir.string();
    return std::make_shared<HdlProject>(dir.string(), name);
}

std::shared_ptr<HdlProject>& projectSlot()
{
    static std::shared_ptr<HdlProject> slot;
    return slot;
}

std::shared_ptr<Tolm>& tolmSlot()
{
    static std::shared_ptr<Tolm> slot;
    return slot;
}

} // namespace

std::shared_ptr<HdlProject> ITolmInterfacesHelper::getHdlProject()
{
    auto& slot = projectSlot();
    if (!slot)
        slot = makeDefaultProject();
    return slot;
}

std::shared_ptr<Tolm> ITolmInterfacesHelper::getTolm()
{
    auto& slot = tolmSlot();
    if (!slot)
        slot = std::make_shared<Tolm>();
    return slot;
}

void ITolmInterfacesHelper::setHdlProject(std::shared_ptr<HdlProject> project)
{
    projectSlot() = std::move(project);
}

void ITolmInterfacesHelper::setTolm(std::shared_ptr<Tolm> tolm)
{
    tolmSlot() = std::move(tolm);
}

} // namespace NHdl
