/*
 * Checks that the sprite library loads the repository's own sheets and refuses malformed ones with
 * an exact error. Good sheets come from the content folder and are looked up both by sheet and
 * name and by one joined path. Bad ones are passed in as JSON text, and each must raise a
 * ContentError that carries the file, a JSON pointer and the problem.
 */
#include "engine/ui/SpriteLibrary.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/scene/ContentError.h"

namespace engine::ui {
namespace {

const std::filesystem::path kContent = std::filesystem::path(QF_SOURCE_DIR) / "content";

TEST(SpriteLibraryTest, TheInlineSheetHoldsTheEightIcons) {
    SpriteLibrary library;
    library.LoadFolder(kContent / "ui", kContent);
    for (const char* name : {"001_infinite_icon", "002_icon_goal", "003_icon_goal_ice", "004_icon_coin",
                             "005_icon_energy", "006_icon_checkmark", "007_icon_diamond", "008_icon_watch"}) {
        SCOPED_TRACE(name);
        const SpritePtr sprite = library.Find("InlineSprites", name);
        ASSERT_NE(sprite, nullptr);
        EXPECT_FALSE(sprite->Shapes.empty());
        // The joined form must yield the very same sprite object and not an equal copy, since the
        // pointers are compared.
        EXPECT_EQ(library.Find(std::string("InlineSprites/") + name), sprite);
    }
    EXPECT_EQ(library.Find("InlineSprites", "009_nothing"), nullptr);
    EXPECT_EQ(library.Find("NoSheet/004_icon_coin"), nullptr);
    // A path without a slash names no sheet, so the lookup gives null and does not throw.
    EXPECT_EQ(library.Find("no slash"), nullptr);
}

struct BadSheet {
    const char* json;
    const char* pointer;
    const char* problem;
};

TEST(SpriteLibraryTest, BadSheetsNameTheFileAndThePlace) {
    // The pointer leads to the offending value, or to the enclosing object when a member is
    // missing: a circle without a radius is reported at "/sprites/0/shapes/0". An empty pointer
    // stands for the whole document.
    const BadSheet cases[] = {
        {R"([])", "", "expected an object"},
        {R"({"sprites": []})", "", "missing \"sheet\""},
        {R"({"sheet": "S", "sprites": [], "extra": 1})", "/extra", "unknown member"},
        {R"({"sheet": "S", "sprites": [{"name": "a", "size": [0, 4], "shapes": []}]})", "/sprites/0/size",
         "above 0"},
        {R"({"sheet": "S", "sprites": [{"name": "a", "size": [4, 4], "shapes": [{"type": "star"}]}]})",
         "/sprites/0/shapes/0/type", "unknown shape type"},
        {R"({"sheet": "S", "sprites": [{"name": "a", "size": [4, 4], "shapes": [{"type": "circle", "center": [1, 1]}]}]})",
         "/sprites/0/shapes/0", "missing \"radius\""},
        {R"({"sheet": "S", "sprites": [{"name": "a", "size": [4, 4], "shapes": [{"type": "rect", "min": [0, 0], "max": [1, 1], "color": "blue-ish"}]}]})",
         "/sprites/0/shapes/0/color", "colour"},
        {R"({"sheet": "S", "sprites": [{"name": "a", "size": [4, 4], "shapes": [{"type": "polygon", "points": [[0, 0], [1, 1]]}]}]})",
         "/sprites/0/shapes/0/points", "3 to 64 points"},
        {R"({"sheet": "S", "sprites": [{"name": "a", "size": [4, 4], "shapes": []}, {"name": "a", "size": [4, 4], "shapes": []}]})",
         "/sprites/1/name", "duplicate sprite name"},
    };
    for (const BadSheet& c : cases) {
        SCOPED_TRACE(c.json);
        SpriteLibrary library;
        try {
            // The texts are well-formed JSON, so the parse succeeds and the error comes from the
            // loader. The second argument is the file name that the error must repeat.
            library.LoadJson(nlohmann::json::parse(c.json), "ui/Bad.json");
            ADD_FAILURE() << "loaded";
        } catch (const scene::ContentError& error) {
            EXPECT_EQ(error.File(), "ui/Bad.json");
            EXPECT_EQ(error.Pointer(), c.pointer);
            EXPECT_NE(error.Problem().find(c.problem), std::string::npos) << error.Problem();
        }
        // A refused sheet must leave nothing behind, even in the last case, where the first sprite
        // is sound and only the second repeats its name.
        EXPECT_FALSE(library.HasSheet("S"));
    }
}

}  // namespace
}  // namespace engine::ui
