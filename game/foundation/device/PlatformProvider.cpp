/*
 * Answers platform questions from the value fixed at construction, with the editor question as the
 * exception.
 */
#include "game/foundation/device/PlatformProvider.h"

namespace qf {

PlatformProvider::PlatformProvider() : PlatformProvider(engine::device::DeviceInfo::CurrentPlatform()) {}

PlatformProvider::PlatformProvider(engine::device::Platform platform) : _platform(platform) {}

bool PlatformProvider::IsMobile() const { return IsAndroid() || IsIos(); }
bool PlatformProvider::IsAndroid() const { return _platform == engine::device::Platform::Android; }
bool PlatformProvider::IsIos() const { return _platform == engine::device::Platform::IPhonePlayer; }

// Asks the engine on every call instead of reading _platform, so a platform passed to the
// constructor has no effect on this answer.
bool PlatformProvider::IsEditor() const { return engine::device::DeviceInfo::IsEditor(); }

engine::device::Platform PlatformProvider::Platform() const { return _platform; }

}  // namespace qf
