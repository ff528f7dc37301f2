#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <tuple>

#include <nlohmann/json.hpp>

#include "engine/render/Material.h"
#include "game/gameplay/enemies/IEnemyConfig.h"

namespace qf {

// The authored enemy tuning (content/config/EnemyConfig.json); there are no built-in values.
class EnemyConfig final : public IEnemyConfig {
  public:
    using Interfaces = std::tuple<IEnemyConfig>;
    using MaterialPtr = std::shared_ptr<engine::render::Material>;

    struct Fields {
        MaterialPtr LineOfSightMaterialBlue;
        MaterialPtr LineOfSightMaterialYellow;
        MaterialPtr LineOfSightMaterialRed;
        MaterialPtr CircleMaterialActive;
        MaterialPtr CircleMaterialNeutral;
        float WalkingSpeed = 0;
        float RunningSpeed = 0;
        float RateOfFire = 0;
        float ShootingVariationInDegree = 0;
        float LifeAmount = 0;
    };

    // Throws std::invalid_argument for a missing material or a life of 0 or less: an enemy that
    // is dead from the start would make a level that cannot be played.
    explicit EnemyConfig(Fields fields);

    // Reads every member of Fields under its authored name ("_lifeAmount", ...); a material is
    //   { "_shader": "Unlit", "_color": [r, g, b, a] or "#RRGGBBAA", "_transparent": true,
    //     "_doubleSided": true }
    // with all but "_color" optional. Missing, misspelt, surplus or out-of-range members throw
    // engine::scene::ContentError naming the source, the member's path and the problem.
    static std::shared_ptr<EnemyConfig> FromJson(const nlohmann::json& document, const std::string& source);
    static std::shared_ptr<EnemyConfig> Load(const std::filesystem::path& file, const std::string& source);

    MaterialPtr LineOfSightMaterialBlue() const override { return _fields.LineOfSightMaterialBlue; }
    MaterialPtr LineOfSightMaterialRed() const override { return _fields.LineOfSightMaterialRed; }
    double RateOfFire() const override { return _fields.RateOfFire; }
    float WalkingSpeed() const override { return _fields.WalkingSpeed; }
    float RunningSpeed() const override { return _fields.RunningSpeed; }
    MaterialPtr CircleMaterialActive() const override { return _fields.CircleMaterialActive; }
    MaterialPtr CircleMaterialNeutral() const override { return _fields.CircleMaterialNeutral; }
    float LifeAmount() const override { return _fields.LifeAmount; }
    MaterialPtr LineOfSightMaterialYellow() const override { return _fields.LineOfSightMaterialYellow; }
    float ShootingVariationInDegree() const override { return _fields.ShootingVariationInDegree; }

  private:
    Fields _fields;
};

}  // namespace qf
