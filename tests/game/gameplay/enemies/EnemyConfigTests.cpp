/*
 * Checks that an enemy configuration loads from valid JSON and that bad content is refused with a
 * usable message. Most tests take the same valid document, pass it to FromJson, and compare either
 * the getters or the file, pointer and problem held by the ContentError. Load is tried with a real
 * path on disk, and the last test skips JSON and constructs from plain fields, where the failure
 * is std::invalid_argument instead. The second argument of Load and FromJson is the name that
 * errors report, separate from the path that is opened.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/scene/ContentError.h"
#include "game/gameplay/enemies/EnemyConfig.h"
#include "tests/game/gameplay/enemies/EnemyTestDoubles.h"

namespace qf {
namespace {

using ::testing::HasSubstr;

// The baseline for the JSON tests, built afresh on each call so that a caller may edit its copy.
// It mixes the accepted forms on purpose of coverage: colours with four numbers, with three, and
// as hex text, and materials with and without a shader or a transparency flag.
nlohmann::json ValidDocument() {
    // nlohmann turns a brace list into an object when each element is a pair starting with a
    // string, and into an array otherwise, so the four colour numbers become an array.
    const nlohmann::json material = {{"_color", {0.2, 0.4, 1.0, 0.35}}, {"_transparent", true}};
    return {{"_lineOfSightMaterialBlue", material},
            {"_lineOfSightMaterialYellow", material},
            {"_lineOfSightMaterialRed", {{"_shader", "Unlit"}, {"_color", "#FF3326CC"}}},
            {"_circleMaterialActive", {{"_shader", "DashedRing"}, {"_color", {1, 0, 0}}}},
            {"_circleMaterialNeutral", material},
            {"_walkingSpeed", 1.5},
            {"_runningSpeed", 3},
            {"_rateOfFire", 0.75},
            {"_shootingVariationInDegree", 4},
            {"_lifeAmount", 3}};
}

TEST(EnemyConfigTest, TheAuthoredConfigurationLoads) {
    // Built from the source directory macro, so the test does not depend on the working directory.
    const std::filesystem::path file =
        std::filesystem::path(QF_SOURCE_DIR) / "content/config/EnemyConfig.json";
    const auto config = EnemyConfig::Load(file, "config/EnemyConfig.json");
    // Only lower bounds are checked, so the authored numbers can be retuned without editing this
    // test.
    EXPECT_GT(config->LifeAmount(), 0);
    EXPECT_GT(config->WalkingSpeed(), 0);
    EXPECT_GT(config->RateOfFire(), 0);
    // Each state has a cone colour of its own.
    EXPECT_NE(config->LineOfSightMaterialBlue()->GetColor(), config->LineOfSightMaterialRed()->GetColor());
    EXPECT_NE(config->LineOfSightMaterialBlue()->GetColor(), config->LineOfSightMaterialYellow()->GetColor());
    EXPECT_NE(config->CircleMaterialActive()->GetColor(), config->CircleMaterialNeutral()->GetColor());
}

TEST(EnemyConfigTest, ReadsEveryMemberUnderItsAuthoredName) {
    const auto config = EnemyConfig::FromJson(ValidDocument(), "config/EnemyConfig.json");
    EXPECT_FLOAT_EQ(config->WalkingSpeed(), 1.5f);
    // The document holds the integer 3 here, which must be accepted for a floating-point member.
    EXPECT_FLOAT_EQ(config->RunningSpeed(), 3);
    EXPECT_DOUBLE_EQ(config->RateOfFire(), 0.75);
    EXPECT_FLOAT_EQ(config->ShootingVariationInDegree(), 4);
    EXPECT_FLOAT_EQ(config->LifeAmount(), 3);
    const auto red = config->LineOfSightMaterialRed();
    EXPECT_EQ(red->Shader(), engine::render::ShaderKind::Unlit);
    EXPECT_NEAR(red->GetColor().r, 1.0f, 1e-6f);
    // The last hex pair is the alpha: CC is 204, and 204 / 255 = 0.8.
    EXPECT_NEAR(red->GetColor().a, 0.8f, 1e-6f);
    // Red leaves out the transparency flag. The result is false although its alpha is below 1, so
    // the flag is not derived from the colour.
    EXPECT_FALSE(red->IsTransparent());
    EXPECT_TRUE(config->LineOfSightMaterialBlue()->IsTransparent());
    EXPECT_EQ(config->CircleMaterialActive()->Shader(), engine::render::ShaderKind::DashedRing);
    // This colour was given as three numbers, and the absent alpha becomes 1.
    EXPECT_FLOAT_EQ(config->CircleMaterialActive()->GetColor().a, 1.0f);
}

TEST(EnemyConfigTest, BadContentFailsAtLoadNamingWhereAndWhat) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas in the table cannot capture anything.
        void (*edit)(nlohmann::json&);
        const char* pointer;
        const char* problem;
    };
    // The misspelt entry adds a key and leaves the correct one in place, so the error must come
    // from the unknown name and not from a missing member.
    const Case cases[] = {
        {"no life", [](nlohmann::json& d) { d["_lifeAmount"] = 0; }, "/_lifeAmount", "greater than 0, got 0"},
        {"negative life", [](nlohmann::json& d) { d["_lifeAmount"] = -2.5; }, "/_lifeAmount",
         "greater than 0, got -2.5"},
        {"life as text", [](nlohmann::json& d) { d["_lifeAmount"] = "3"; }, "/_lifeAmount",
         "expected a number"},
        {"missing life", [](nlohmann::json& d) { d.erase("_lifeAmount"); }, "/_lifeAmount", "missing"},
        {"misspelt member", [](nlohmann::json& d) { d["_lifeAmmount"] = 3; }, "/_lifeAmmount",
         "not a member"},
        {"negative rate", [](nlohmann::json& d) { d["_rateOfFire"] = -1; }, "/_rateOfFire",
         "must not be negative"},
        {"spread past a half turn", [](nlohmann::json& d) { d["_shootingVariationInDegree"] = 200; },
         "/_shootingVariationInDegree", "180"},
        {"missing material", [](nlohmann::json& d) { d.erase("_circleMaterialNeutral"); },
         "/_circleMaterialNeutral", "missing"},
        {"colour out of range",
         [](nlohmann::json& d) {
             // Replaces the hex text with an array. Its first number, 2, is out of range, so the
             // expected pointer ends in the element index 0.
             d["_lineOfSightMaterialRed"]["_color"] = {2, 0, 0, 1};
         },
         "/_lineOfSightMaterialRed/_color/0", "0 .. 1"},
        {"bad hex colour", [](nlohmann::json& d) { d["_lineOfSightMaterialRed"]["_color"] = "#GG0000"; },
         "/_lineOfSightMaterialRed/_color", "hexadecimal"},
        {"unknown shader", [](nlohmann::json& d) { d["_circleMaterialActive"]["_shader"] = "Toon"; },
         "/_circleMaterialActive/_shader", "\"Lit\", \"Unlit\" or \"DashedRing\""},
        {"material member misspelt",
         [](nlohmann::json& d) {
             d["_circleMaterialActive"]["_colour"] = {1, 1, 1};
         },
         "/_circleMaterialActive/_colour", "not a member"},
    };
    for (const Case& c : cases) {
        // A new document for each case keeps one edit from leaking into the next.
        nlohmann::json document = ValidDocument();
        c.edit(document);
        try {
            EnemyConfig::FromJson(document, "config/EnemyConfig.json");
            // This failure is not fatal, so the remaining cases still run.
            ADD_FAILURE() << c.name << ": loaded";
        } catch (const engine::scene::ContentError& error) {
            EXPECT_EQ(error.File(), "config/EnemyConfig.json") << c.name;
            EXPECT_EQ(error.Pointer(), c.pointer) << c.name;
            // File and pointer must match exactly, while the problem only has to contain the given
            // fragment.
            EXPECT_THAT(error.Problem(), HasSubstr(c.problem)) << c.name;
        }
    }
}

TEST(EnemyConfigTest, AFileThatIsNoJsonFailsWithItsName) {
    const std::filesystem::path missing =
        std::filesystem::temp_directory_path() / "qf-no-such-EnemyConfig.json";
    try {
        EnemyConfig::Load(missing, "config/EnemyConfig.json");
        ADD_FAILURE() << "loaded";
    } catch (const engine::scene::ContentError& error) {
        // The error carries the name passed in, not the temporary path that could not be opened.
        EXPECT_EQ(error.File(), "config/EnemyConfig.json");
        EXPECT_THAT(error.Problem(), HasSubstr("cannot be read"));
    }
}

TEST(EnemyConfigTest, CodeCannotBuildAConfigurationOfDeadEnemies) {
    // Zero is the boundary: life must be strictly positive.
    for (float life : {0.0f, -1.0f}) {
        EXPECT_THROW(EnemyConfig(enemytesting::ConfigFields(life)), std::invalid_argument) << life;
    }
    // The other fields keep their valid values, so the null material is the sole reason for the
    // throw.
    EnemyConfig::Fields noMaterial = enemytesting::ConfigFields();
    noMaterial.CircleMaterialActive = nullptr;
    // Braces are needed: EnemyConfig(noMaterial) as a statement would declare a variable named
    // noMaterial.
    EXPECT_THROW(EnemyConfig{noMaterial}, std::invalid_argument);
}

}  // namespace
}  // namespace qf
