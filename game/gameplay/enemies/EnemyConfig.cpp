/*
 * Turns the enemy configuration from JSON into a validated EnemyConfig. Load parses the file and
 * passes the document to FromJson, which reads the members through an ObjectReader; each material
 * is a nested object with a reader of its own. A reader notes every name it is asked for, and
 * Finish, called after the last read, refuses the rest. Problems in the content surface as
 * ContentError with source and path, while the constructor checks materials and life once more for
 * callers that fill Fields themselves.
 */
#include "game/gameplay/enemies/EnemyConfig.h"

#include <cctype>
#include <cmath>
#include <fstream>
#include <set>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "engine/scene/ContentError.h"

namespace qf {

namespace {

using Json = nlohmann::json;

// Reads each member of one JSON object at most once and refuses the members nobody asked for,
// so a misspelt name fails instead of leaving a value unset.
class ObjectReader {
  public:
    // Keeps a reference to the object, not a copy, so the document must outlive the reader.
    ObjectReader(const Json& object, std::string source, std::string path)
        : _object(object), _source(std::move(source)), _path(std::move(path)) {
        if (!_object.is_object()) Fail(_path, std::string("expected an object, got ") + _object.type_name());
    }

    // Never returns, so callers may use the checked value right after a failing test without an
    // else branch.
    [[noreturn]] void Fail(const std::string& path, const std::string& problem) const {
        throw engine::scene::ContentError(_source, path, problem);
    }

    // Paths grow by one segment per level: the root's path is empty, so a nested colour becomes
    // "/_circleMaterialActive/_color".
    std::string PathOf(std::string_view member) const { return _path + "/" + std::string(member); }

    // Notes the name even when the member is absent, which is how Finish learns the permitted
    // names. Null means absent; a member whose JSON value is null counts as present and goes on to
    // the caller's type check. The pointer refers into the document.
    const Json* Optional(std::string_view member) {
        _read.emplace(member);
        auto found = _object.find(std::string(member));
        return found == _object.end() ? nullptr : &*found;
    }

    const Json& Required(std::string_view member) {
        const Json* value = Optional(member);
        if (!value) Fail(PathOf(member), "missing");
        return *value;
    }

    float Number(std::string_view member) {
        const Json& value = Required(member);
        if (!value.is_number())
            Fail(PathOf(member), std::string("expected a number, got ") + value.type_name());
        const double number = value.get<double>();
        if (!std::isfinite(number)) Fail(PathOf(member), "must be finite");
        return static_cast<float>(number);
    }

    float NonNegative(std::string_view member) {
        const float number = Number(member);
        if (number < 0) Fail(PathOf(member), "must not be negative, got " + Format(number));
        return number;
    }

    // The fallback covers only an absent member. A present value of another type, such as 0 or
    // "true", fails instead of being converted.
    bool Bool(std::string_view member, bool fallback) {
        const Json* value = Optional(member);
        if (!value) return fallback;
        if (!value->is_boolean())
            Fail(PathOf(member), std::string("expected true or false, got ") + value->type_name());
        return value->get<bool>();
    }

    // Call it after the last read: a permitted member that has not been asked for yet would be
    // refused as unknown.
    void Finish() const {
        for (auto it = _object.begin(); it != _object.end(); ++it) {
            if (!_read.contains(it.key())) Fail(PathOf(it.key()), "is not a member of this configuration");
        }
    }

    const std::string& Source() const { return _source; }

    // Shortens the six decimals of std::to_string for messages: 0.500000 becomes "0.5". For
    // 100.000000 the stripping stops at the point, which is then removed as well, so the zeros of
    // "100" survive.
    static std::string Format(float number) {
        std::string text = std::to_string(number);
        while (text.size() > 1 && text.back() == '0') text.pop_back();
        if (!text.empty() && text.back() == '.') text.pop_back();
        return text;
    }

  private:
    const Json& _object;
    std::string _source;
    std::string _path;
    std::set<std::string, std::less<>> _read;
};

// Gives 0 to 15, or -1 for any other character; 'C' is lowered to 'c' and yields 12. The cast to
// unsigned char is needed because std::tolower is undefined for negative values other than EOF.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower >= 'a' && lower <= 'f') return lower - 'a' + 10;
    return -1;
}

// Accepts a hex string or an array of channels in 0 .. 1. Alpha starts at 1 and keeps that value
// when the input has only three channels.
engine::render::Color ReadColor(const ObjectReader& reader, const Json& value, const std::string& path) {
    engine::render::Color color(0, 0, 0, 1);
    if (value.is_string()) {
        const std::string text = value.get<std::string>();
        // The length test comes first: it makes text[0] valid and ensures that the loop below
        // finds two digits for every channel.
        if ((text.size() != 7 && text.size() != 9) || text[0] != '#')
            reader.Fail(path, "expected \"#RRGGBB\" or \"#RRGGBBAA\", got \"" + text + "\"");
        // Steps over the '#' and then two digits at a time: "#FF8000" gives 255, 128 and 0, stored
        // as 1, about 0.502 and 0. Nine characters add a fourth pass for alpha.
        for (std::size_t i = 1, channel = 0; i < text.size(); i += 2, ++channel) {
            const int high = HexDigit(text[i]);
            const int low = HexDigit(text[i + 1]);
            if (high < 0 || low < 0) reader.Fail(path, "\"" + text + "\" is not a hexadecimal colour");
            color[static_cast<int>(channel)] = static_cast<float>(high * 16 + low) / 255.0f;
        }
        return color;
    }
    if (!value.is_array() || (value.size() != 3 && value.size() != 4))
        reader.Fail(path, "expected [r, g, b], [r, g, b, a] or \"#RRGGBBAA\"");
    for (std::size_t i = 0; i < value.size(); ++i) {
        const Json& channel = value[i];
        if (!channel.is_number()) reader.Fail(path + "/" + std::to_string(i), "expected a number");
        const float number = channel.get<float>();
        // Written as a negated range so that NaN, which fails every comparison, is refused too.
        if (!(number >= 0.0f && number <= 1.0f))
            reader.Fail(path + "/" + std::to_string(i), "must lie in 0 .. 1");
        color[static_cast<int>(i)] = number;
    }
    return color;
}

// Asking the parent for the member marks it as read there; the members inside are tracked by the
// nested reader, which therefore needs its own Finish.
EnemyConfig::MaterialPtr ReadMaterial(ObjectReader& parent, std::string_view member) {
    const std::string path = parent.PathOf(member);
    ObjectReader reader(parent.Required(member), parent.Source(), path);

    // Unlit is the shader when "_shader" is absent; a name outside the three below is an error,
    // not a fallback.
    engine::render::ShaderKind shader = engine::render::ShaderKind::Unlit;
    if (const Json* name = reader.Optional("_shader")) {
        const std::string text = name->is_string() ? name->get<std::string>() : std::string();
        if (text == "Lit") {
            shader = engine::render::ShaderKind::Lit;
        } else if (text == "Unlit") {
            shader = engine::render::ShaderKind::Unlit;
        } else if (text == "DashedRing") {
            shader = engine::render::ShaderKind::DashedRing;
        } else {
            reader.Fail(path + "/_shader", "expected \"Lit\", \"Unlit\" or \"DashedRing\"");
        }
    }
    auto material = std::make_shared<engine::render::Material>(
        shader, ReadColor(reader, reader.Required("_color"), path + "/_color"));
    if (const Json* emission = reader.Optional("_emissionColor"))
        material->SetEmissionColor(ReadColor(reader, *emission, path + "/_emissionColor"));
    material->SetTransparent(reader.Bool("_transparent", false));
    material->SetDoubleSided(reader.Bool("_doubleSided", false));
    reader.Finish();
    return material;
}

}  // namespace

// Takes over the fields first and then checks the stored ones, since the argument has been moved
// from. A throw here means that no object comes into being.
EnemyConfig::EnemyConfig(Fields fields) : _fields(std::move(fields)) {
    const bool materials = _fields.LineOfSightMaterialBlue && _fields.LineOfSightMaterialYellow &&
                           _fields.LineOfSightMaterialRed && _fields.CircleMaterialActive &&
                           _fields.CircleMaterialNeutral;
    if (!materials) throw std::invalid_argument("Every material of the enemy configuration must be set");
    // The negated comparison also catches NaN, which "<= 0" would let through.
    if (!(_fields.LifeAmount > 0)) {
        throw std::invalid_argument("The enemy life amount must be greater than 0, got " +
                                    ObjectReader::Format(_fields.LifeAmount));
    }
}

// Members are read in a fixed order and the first problem throws, so a document with several
// mistakes reports one at a time. Unknown names come last, in Finish.
std::shared_ptr<EnemyConfig> EnemyConfig::FromJson(const Json& document, const std::string& source) {
    ObjectReader reader(document, source, "");
    Fields fields;
    fields.LineOfSightMaterialBlue = ReadMaterial(reader, "_lineOfSightMaterialBlue");
    fields.LineOfSightMaterialYellow = ReadMaterial(reader, "_lineOfSightMaterialYellow");
    fields.LineOfSightMaterialRed = ReadMaterial(reader, "_lineOfSightMaterialRed");
    fields.CircleMaterialActive = ReadMaterial(reader, "_circleMaterialActive");
    fields.CircleMaterialNeutral = ReadMaterial(reader, "_circleMaterialNeutral");
    fields.WalkingSpeed = reader.NonNegative("_walkingSpeed");
    fields.RunningSpeed = reader.NonNegative("_runningSpeed");
    fields.RateOfFire = reader.NonNegative("_rateOfFire");
    fields.ShootingVariationInDegree = reader.NonNegative("_shootingVariationInDegree");
    // The limit itself is allowed: 180 passes and 180.5 fails.
    if (fields.ShootingVariationInDegree > 180)
        reader.Fail("/_shootingVariationInDegree", "must not exceed 180 degrees");
    fields.LifeAmount = reader.Number("_lifeAmount");
    // Tested here ahead of the constructor's own check, so that the error is a ContentError with
    // the member's path and not a plain invalid_argument.
    if (!(fields.LifeAmount > 0)) {
        reader.Fail("/_lifeAmount",
                    "an enemy needs a life greater than 0, got " + ObjectReader::Format(fields.LifeAmount));
    }
    reader.Finish();
    return std::make_shared<EnemyConfig>(std::move(fields));
}

// The file is opened by its path, while source serves only as the name shown in errors.
std::shared_ptr<EnemyConfig> EnemyConfig::Load(const std::filesystem::path& file, const std::string& source) {
    std::ifstream stream(file);
    if (!stream) throw engine::scene::ContentError(source, "", "cannot be read");
    Json document;
    try {
        document = Json::parse(stream);
    } catch (const Json::parse_error& error) {
        // Parser errors become ContentError as well, so callers handle one type for bad syntax and
        // bad values. The path is empty because the problem concerns the whole document.
        throw engine::scene::ContentError(source, "", error.what());
    }
    return FromJson(document, source);
}

}  // namespace qf
