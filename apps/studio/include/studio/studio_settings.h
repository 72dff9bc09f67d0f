// The Studio's settings in its per-user folder (studio/studio.ini): the recent solutions, most
// recent first (at most eight, files that are gone dropped), and the main window's layout
// (geometry and the places of its docks and toolbars).
#pragma once

#include <QByteArray>
#include <string>
#include <vector>

namespace velmora::studio {

class StudioSettings {
  public:
    explicit StudioSettings(std::string file) : file_(std::move(file)) {}

    static constexpr int kRecentCount = 8;
    std::vector<std::string> RecentSolutions() const;
    void AddRecentSolution(const std::string &path);
    std::string LastSolution() const;

    QByteArray Geometry() const;
    QByteArray WindowState() const;
    void SaveLayout(const QByteArray &geometry, const QByteArray &state);

  private:
    std::string file_;
};

} // namespace velmora::studio
