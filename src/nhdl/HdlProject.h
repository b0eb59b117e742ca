// The simulator side of the host: its project object and the simulator object.
// This product runs no simulator of its own, so the default simulator answers
// every question with "nothing"; a host may install its own objects.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace NHdl {

class HdlProject
{
  public:
    HdlProject(std::string directory, std::string name);
    virtual ~HdlProject() = default;

    const std::string& getDirectory() const { return m_directory; }
    const std::string& getName() const { return m_name; }
    void setDirectory(std::string directory) { m_directory = std::move(directory); }
    void setName(std::string name) { m_name = std::move(name); }

  private:
    std::string m_directory;
    std::string m_name;
};

class Tolm
{
  public:
    virtual ~Tolm() = default;

    // Result files of the current run for these signal names and document.
    virtual std::vector<std::string> getResultFiles(const std::vector<std::string>& signalNames,
                                                    const std::string& documentPath) const;
    // Told the companion result file of a document before signals are added to it.
    virtual void setCompanionFile(const std::string& path);
    virtual bool isSimulationRunning() const { return false; }
    // Current time of the running simulation; 0 when none runs.
    virtual long getCurrentTime() const { return 0; }
    // Adds stimulators for the signals in the host's design; false when it cannot.
    virtual bool addStimulators(const std::vector<std::string>& signalNames, HdlProject* project);
};

class ITolmInterfacesHelper
{
  public:
    // The project: by default the current directory, named after it.
    static std::shared_ptr<HdlProject> getHdlProject();
    static std::shared_ptr<Tolm> getTolm();
    // Replaces the objects handed out from now on (null restores the default).
    static void setHdlProject(std::shared_ptr<HdlProject> project);
    static void setTolm(std::shared_ptr<Tolm> tolm);
};

} // namespace NHdl
