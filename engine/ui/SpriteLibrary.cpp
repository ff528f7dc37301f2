/*
 * Turns JSON sheets into shared, read-only sprites and finds them by sheet and name. Loading runs
 * from LoadFolder through LoadFile to LoadJson, where a SheetReader checks the values and throws
 * at the first problem. Resolve and FindInAnySheet search the loaded sheets first, and on a miss
 * call AutoLoad and search again. The _autoLoaded flag and the _reported set keep the folder load
 * and the error messages from repeating until Clear resets them.
 */
#include "engine/ui/SpriteLibrary.h"

#include <algorithm>
#include <fstream>
#include <initializer_list>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/device/Console.h"
#include "engine/scene/ContentError.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/RichText.h"

namespace engine::ui {

namespace {

using nlohmann::json;

// Checked access to the JSON of one sheet. The helpers take the JSON pointer of the value they
// look at, so callers extend the pointer as they descend, for example
// "/sprites/2/shapes/0/radius", and an error names the exact spot.
class SheetReader {
  public:
    explicit SheetReader(std::string file) : _file(std::move(file)) {}

    // Must not return: Member, for one, dereferences its iterator right after the check that calls
    // this.
    [[noreturn]] void Fail(const std::string& pointer, const std::string& problem) const {
        throw scene::ContentError(_file, pointer, problem);
    }

    // The result refers into the document, so it is valid only while the document lives and is
    // unchanged.
    const json& Member(const json& object, const char* key, const std::string& pointer) const {
        auto found = object.find(key);
        if (found == object.end()) Fail(pointer, std::string("missing \"") + key + "\"");
        return *found;
    }

    float Number(const json& value, const std::string& pointer) const {
        if (!value.is_number()) Fail(pointer, "expected a number");
        return value.get<float>();
    }

    float PositiveNumber(const json& value, const std::string& pointer) const {
        const float number = Number(value, pointer);
        // Tested after the conversion to float, so a positive value too small for a float, such as
        // 1e-60, becomes 0 and is refused as well.
        if (!(number > 0)) Fail(pointer, "expected a number above 0");
        return number;
    }

    glm::vec2 Point(const json& value, const std::string& pointer) const {
        if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number())
            Fail(pointer, "expected [x, y]");
        return {value[0].get<float>(), value[1].get<float>()};
    }

    std::string String(const json& value, const std::string& pointer) const {
        if (!value.is_string() || value.get_ref<const std::string&>().empty())
            Fail(pointer, "expected a non-empty string");
        return value.get<std::string>();
    }

    std::vector<glm::vec2> Points(const json& value, const std::string& pointer, std::size_t minimum) const {
        if (!value.is_array()) Fail(pointer, "expected an array of points");
        // The minimum comes from the shape: 3 points for a polygon, 2 for a polyline. Checking the
        // count before the loop means an oversized array is refused without being converted.
        if (value.size() < minimum || value.size() > SpriteShape::kMaxPoints)
            Fail(pointer, "expected " + std::to_string(minimum) + " to " +
                              std::to_string(SpriteShape::kMaxPoints) + " points, found " +
                              std::to_string(value.size()));
        std::vector<glm::vec2> points;
        points.reserve(value.size());
        for (std::size_t i = 0; i < value.size(); ++i)
            points.push_back(Point(value[i], pointer + "/" + std::to_string(i)));
        return points;
    }

    // Refusing unknown members makes a misspelt optional one, such as "roundng", an error instead
    // of a silent fall back to the default.
    void CheckMembers(const json& object, std::initializer_list<std::string_view> known,
                      const std::string& pointer) const {
        for (const auto& item : object.items()) {
            if (std::find(known.begin(), known.end(), item.key()) == known.end())
                Fail(pointer + "/" + item.key(), "unknown member");
        }
    }

    // Checks the members shared by the types first, then reads the ones its "type" needs; fields
    // the branch doesn't set keep the defaults of SpriteShape.
    SpriteShape Shape(const json& value, const std::string& pointer) const {
        if (!value.is_object()) Fail(pointer, "expected an object");
        // One list serves all the types, so a member that belongs to another type, such as
        // "rounding" on a circle, is accepted and ignored.
        CheckMembers(
            value,
            {"type", "color", "min", "max", "center", "radius", "thickness", "rounding", "points", "closed"},
            pointer);
        SpriteShape shape;
        const std::string type = String(Member(value, "type", pointer), pointer + "/type");
        if (auto color = value.find("color"); color != value.end()) {
            if (!color->is_string() || !ParseTagColor(color->get<std::string>(), shape.Color))
                Fail(pointer + "/color", "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
        }
        if (type == "rect") {
            shape.ShapeKind = SpriteShape::Kind::Rect;
            const glm::vec2 a = Point(Member(value, "min", pointer), pointer + "/min");
            const glm::vec2 b = Point(Member(value, "max", pointer), pointer + "/max");
            // Sorted per axis, so the author may give any two opposite corners: (8, 2) and (3, 6)
            // are stored as (3, 2) and (8, 6).
            shape.Points = {glm::min(a, b), glm::max(a, b)};
            // A negative rounding is raised to 0 rather than refused, unlike a radius or
            // thickness, which must be above 0.
            if (auto rounding = value.find("rounding"); rounding != value.end())
                shape.Rounding = std::max(0.0f, Number(*rounding, pointer + "/rounding"));
        } else if (type == "circle" || type == "ring") {
            shape.ShapeKind = type == "circle" ? SpriteShape::Kind::Circle : SpriteShape::Kind::Ring;
            shape.Center = Point(Member(value, "center", pointer), pointer + "/center");
            shape.Radius = PositiveNumber(Member(value, "radius", pointer), pointer + "/radius");
            if (shape.ShapeKind == SpriteShape::Kind::Ring)
                shape.Thickness = PositiveNumber(Member(value, "thickness", pointer), pointer + "/thickness");
        } else if (type == "polygon") {
            shape.ShapeKind = SpriteShape::Kind::Polygon;
            shape.Points = Points(Member(value, "points", pointer), pointer + "/points", 3);
        } else if (type == "polyline") {
            shape.ShapeKind = SpriteShape::Kind::Polyline;
            shape.Points = Points(Member(value, "points", pointer), pointer + "/points", 2);
            shape.Thickness = PositiveNumber(Member(value, "thickness", pointer), pointer + "/thickness");
            if (auto closed = value.find("closed"); closed != value.end()) {
                if (!closed->is_boolean()) Fail(pointer + "/closed", "expected true or false");
                shape.Closed = closed->get<bool>();
            }
        } else {
            Fail(pointer + "/type",
                 "unknown shape type \"" + type + "\" (rect, circle, ring, polygon, polyline)");
        }
        return shape;
    }

  private:
    std::string _file;
};

}  // namespace

SpriteLibrary& SpriteLibrary::Global() {
    static SpriteLibrary library;
    return library;
}

// Looks at the folder itself, not its subfolders, and takes only the exact extension ".json". A
// bad file throws and ends the loop, so the sheets sorted before it stay loaded and those after it
// are not read.
void SpriteLibrary::LoadFolder(const std::filesystem::path& folder,
                               const std::filesystem::path& contentRoot) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
    }
    // A stable order, so which of two clashing sheets wins does not depend on the file system.
    std::sort(files.begin(), files.end());
    // Loaded in sorted order, and a later sheet replaces an earlier one of the same name. Errors
    // name the file relative to the content root with forward slashes, such as "ui/Icons.json".
    for (const auto& file : files) LoadFile(file, file.lexically_relative(contentRoot).generic_string());
}

void SpriteLibrary::LoadFile(const std::filesystem::path& file, const std::string& displayName) {
    std::ifstream stream(file);
    if (!stream) throw scene::ContentError(displayName, "", "cannot read the file");
    json document;
    // Syntax errors become a ContentError too, so callers have one type to catch for bad content;
    // the pointer is empty because there is no document to point into.
    try {
        document = json::parse(stream);
    } catch (const json::parse_error& error) {
        throw scene::ContentError(displayName, "", std::string("not valid JSON: ") + error.what());
    }
    LoadJson(document, displayName);
}

// Fills a local sheet and stores it only after the last sprite has passed, so a throw leaves the
// library as it was, including an earlier sheet of the same name.
void SpriteLibrary::LoadJson(const nlohmann::json& document, const std::string& displayName) {
    SheetReader reader(displayName);
    if (!document.is_object()) reader.Fail("", "expected an object with \"sheet\" and \"sprites\"");
    reader.CheckMembers(document, {"sheet", "pixelsPerUnit", "sprites"}, "");
    const std::string sheetName = reader.String(reader.Member(document, "sheet", ""), "/sheet");
    float pixelsPerUnit = 100;
    if (auto ppu = document.find("pixelsPerUnit"); ppu != document.end())
        pixelsPerUnit = reader.PositiveNumber(*ppu, "/pixelsPerUnit");
    const json& sprites = reader.Member(document, "sprites", "");
    if (!sprites.is_array()) reader.Fail("/sprites", "expected an array");

    Sheet sheet;
    for (std::size_t i = 0; i < sprites.size(); ++i) {
        const std::string pointer = "/sprites/" + std::to_string(i);
        const json& entry = sprites[i];
        if (!entry.is_object()) reader.Fail(pointer, "expected an object");
        reader.CheckMembers(entry, {"name", "size", "shapes"}, pointer);
        auto sprite = std::make_shared<Sprite>();
        sprite->Sheet = sheetName;
        sprite->Name = reader.String(reader.Member(entry, "name", pointer), pointer + "/name");
        const glm::vec2 size = reader.Point(reader.Member(entry, "size", pointer), pointer + "/size");
        // Size must be positive on both axes, as Aspect divides by the height and the width scales
        // inline sprites in text.
        if (!(size.x > 0 && size.y > 0)) reader.Fail(pointer + "/size", "expected a size above 0");
        sprite->Size = size;
        sprite->PixelsPerUnit = pixelsPerUnit;
        const json& shapes = reader.Member(entry, "shapes", pointer);
        if (!shapes.is_array()) reader.Fail(pointer + "/shapes", "expected an array");
        for (std::size_t s = 0; s < shapes.size(); ++s)
            sprite->Shapes.push_back(reader.Shape(shapes[s], pointer + "/shapes/" + std::to_string(s)));
        // Names are unique within a sheet only; two sheets may both hold "arrow", and the sheet
        // part of the path then tells them apart.
        if (sheet.contains(sprite->Name))
            reader.Fail(pointer + "/name", "duplicate sprite name \"" + sprite->Name + "\"");
        std::string name = sprite->Name;
        sheet.emplace(std::move(name), std::move(sprite));
    }
    // Replacing a sheet does not pull sprites from under their users: whoever holds a SpritePtr
    // keeps the old sprite alive until it is looked up again.
    _sheets.insert_or_assign(sheetName, std::move(sheet));
}

// The maps compare with std::less<>, which lets them search by string_view without building a
// std::string for each lookup.
SpritePtr SpriteLibrary::Find(std::string_view sheet, std::string_view name) const {
    auto foundSheet = _sheets.find(sheet);
    if (foundSheet == _sheets.end()) return nullptr;
    auto found = foundSheet->second.find(name);
    return found == foundSheet->second.end() ? nullptr : found->second;
}

SpritePtr SpriteLibrary::Find(std::string_view path) const {
    // Splits at the first slash, so "Icons/nav/back" means sprite "nav/back" in sheet "Icons". A
    // path without a slash finds nothing.
    const std::size_t slash = path.find('/');
    if (slash == std::string_view::npos) return nullptr;
    return Find(path.substr(0, slash), path.substr(slash + 1));
}

void SpriteLibrary::AutoLoad() {
    // Without a scene manager the flag stays false, so a later miss tries again once one exists.
    if (_autoLoaded || !scene::SceneManager::HasCurrent()) return;
    // Set before loading, so a folder with a bad sheet throws once and is not read again on every
    // later miss.
    _autoLoaded = true;
    const std::filesystem::path root = scene::SceneManager::Current().ContentRoot();
    // With the error code a missing ui folder is simply skipped; directory_iterator in LoadFolder
    // would throw for it.
    std::error_code error;
    if (std::filesystem::is_directory(root / "ui", error)) LoadFolder(root / "ui", root);
}

SpritePtr SpriteLibrary::Resolve(std::string_view path) {
    // An empty path means that no sprite was asked for, so it neither loads the folder nor logs.
    if (path.empty()) return nullptr;
    SpritePtr sprite = Find(path);
    if (!sprite && !_autoLoaded) {
        AutoLoad();
        sprite = Find(path);
    }
    // The emplace reports true only for a path not yet in the set, which limits the message to one
    // per path even when a caller asks every frame.
    if (!sprite && _reported.emplace(path).second)
        device::Console::Error("Unknown sprite \"" + std::string(path) +
                               "\" (expected \"Sheet/name\" of a sheet in ui/)");
    return sprite;
}

SpritePtr SpriteLibrary::FindInAnySheet(std::string_view name) {
    // Walks the sheets in map order, which is by name: if "Arrows" and "Icons" both have "back",
    // the one in "Arrows" is returned. Kept as a lambda because it runs again after AutoLoad.
    const auto search = [this, name]() -> SpritePtr {
        for (const auto& [sheetName, sheet] : _sheets) {
            if (auto found = sheet.find(name); found != sheet.end()) return found->second;
        }
        return nullptr;
    };
    SpritePtr sprite = search();
    if (!sprite && !_autoLoaded) {
        AutoLoad();
        sprite = search();
    }
    if (!sprite && _reported.emplace(name).second)
        device::Console::Error("Unknown sprite \"" + std::string(name) + "\"");
    return sprite;
}

bool SpriteLibrary::HasSheet(std::string_view sheet) const { return _sheets.find(sheet) != _sheets.end(); }

}  // namespace engine::ui
