/*
 * Holds the vibration presets as mutable values and hands them out through a config interface.
 * Each preset carries an Android kind and an iPhone kind side by side, together with a duration
 * and an amplitude. The config copies the two presets it is given into shared objects and returns
 * those same objects at each call, so an edit made by one holder is seen by the others.
 */
#pragma once

#include <memory>
#include <tuple>

namespace qf {

// Custom plays the preset's own duration and amplitude; the other kinds name predefined effects,
// which ignore the amplitude and need the duration only to be above 0.
enum class VibrationTypeAndroid : int { Custom = 0, Click = 1, DoubleClick = 2, HeavyClick = 3, Tick = 4 };

// Kept in the presets for the iPhone build; nothing acts on it here.
enum class VibrationTypeIos : int {
    Error = 0,
    Success = 1,
    Warning = 2,
    Light = 3,
    Medium = 4,
    Heavy = 5,
    Soft = 6,
    Rigid = 7,
    Selection = 8,
};

// One vibration preset; the debug tools edit these in place.
class VibrationSettings {
  public:
    // The enum is written with qf:: because this method has the same name and hides it inside the
    // class.
    qf::VibrationTypeIos VibrationTypeIos() const { return _vibrationTypeIos; }
    void SetVibrationTypeIos(qf::VibrationTypeIos value) { _vibrationTypeIos = value; }
    qf::VibrationTypeAndroid VibrationTypeAndroid() const { return _vibrationTypeAndroid; }
    void SetVibrationTypeAndroid(qf::VibrationTypeAndroid value) { _vibrationTypeAndroid = value; }
    // Milliseconds; 0 or less vibrates nothing.
    int VibrateDuration() const { return _vibrateDuration; }
    void SetVibrateDuration(int value) { _vibrateDuration = value; }
    // 1..255, or -1 for the device's default.
    int VibrateAmplitude() const { return _vibrateAmplitude; }
    // Stored unchecked; the range is applied when a Custom preset is played, so 300 is still read
    // back as 300 but plays as 255.
    void SetVibrateAmplitude(int value) { _vibrateAmplitude = value; }

  private:
    qf::VibrationTypeIos _vibrationTypeIos = qf::VibrationTypeIos::Error;
    qf::VibrationTypeAndroid _vibrationTypeAndroid = qf::VibrationTypeAndroid::Custom;
    // With the other defaults, an untouched preset is a 4 ms Custom vibration at the device's own
    // strength.
    int _vibrateDuration = 4;
    int _vibrateAmplitude = -1;
};

class IVibrationConfig {
  public:
    virtual ~IVibrationConfig() = default;
    virtual std::shared_ptr<VibrationSettings> SelectTileVibration() const = 0;
    virtual std::shared_ptr<VibrationSettings> MatchTilesVibration() const = 0;
};

// Authored in content/config/VibrationConfig.json; the configuration installer reads it.
class VibrationConfig : public IVibrationConfig {
  public:
    using Interfaces = std::tuple<IVibrationConfig>;

    VibrationConfig(VibrationSettings selectTile, VibrationSettings matchTiles)
        : _selectTileVibration(std::make_shared<VibrationSettings>(selectTile)),
          _matchTilesVibration(std::make_shared<VibrationSettings>(matchTiles)) {}

    std::shared_ptr<VibrationSettings> SelectTileVibration() const override { return _selectTileVibration; }
    std::shared_ptr<VibrationSettings> MatchTilesVibration() const override { return _matchTilesVibration; }

  private:
    std::shared_ptr<VibrationSettings> _selectTileVibration;
    std::shared_ptr<VibrationSettings> _matchTilesVibration;
};

}  // namespace qf
