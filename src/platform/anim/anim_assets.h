// Animation assets: where controller and timeline files are found, and the parsed-asset
// caches. Files live under <root>/controllers/NAME.json and <root>/timelines/NAME.json; the
// root defaults to the source tree's assets folder. Text registered with putController /
// putTimeline takes the place of a file of that name (tools and tests use it).
// Depends on core (log).
#pragma once
#include <memory>
#include <string>

namespace dd {

struct ControllerAsset;
struct TimelineAsset;

class AnimAssets {
public:
    /// The folder that holds controllers/ and timelines/.
    static const std::string& root();
    /// Points the loaders at another asset folder and forgets every cached asset.
    static void setRoot(const std::string& path);
    /// Registers controller JSON under a name; it wins over a file of the same name.
    static void putController(const std::string& name, const std::string& json);
    /// Registers timeline JSON under a name; it wins over a file of the same name.
    static void putTimeline(const std::string& name, const std::string& json);
    /// The parsed controller, loaded once; nullptr (with one logged error) when missing or bad.
    static std::shared_ptr<const ControllerAsset> controller(const std::string& name);
    /// The parsed timeline, loaded once; nullptr (with one logged error) when missing or bad.
    static std::shared_ptr<const TimelineAsset> timeline(const std::string& name);
    /// Forgets every cached asset and registered text (files are read again on next use).
    static void clear();
    /// True for a name that stays inside the asset folder (no "..", no absolute path).
    static bool isSafeName(const std::string& name);
};

}  // namespace dd
