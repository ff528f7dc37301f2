/*
 * Converts cloud records to and from JSON text. Writing and reading the metadata each go through
 * one helper, so the metadata has the same shape on its own and inside a full record; the service
 * can therefore read the metadata node without fetching the savegame text. Reading is strict: a
 * missing member or a wrong type throws, and no default is filled in.
 */
#include "game/persistence/cloud/CloudSaveDto.h"

#include <limits>

#include "game/persistence/cloud/FirebaseDBKeys.h"
#include "game/persistence/json/JsonConvert.h"

namespace qf {

namespace {

using Json = nlohmann::ordered_json;

Json MetadataJson(const CloudSaveMetadataDto& metadata) {
    Json json;
    json["SavegameId"] = metadata.SavegameId;
    json["SavegameVersion"] = metadata.SavegameVersion;
    json["DeviceId"] = metadata.DeviceId;
    json["UpdatedUtc"] = metadata.UpdatedUtc;
    json["TotalPlayTime"] = metadata.TotalPlayTime;
    return json;
}

// The result refers into the given object, so that object must outlive it. The type is checked
// first to give a clear error for a list, a text or null.
const Json& Member(const Json& object, const char* name) {
    if (!object.is_object())
        throw JsonReadError(std::string("expected an object, found ") + object.type_name());
    auto found = object.find(name);
    if (found == object.end()) throw JsonReadError(std::string("no member ") + name);
    return *found;
}

std::string Text(const Json& object, const char* name) {
    const Json& value = Member(object, name);
    if (!value.is_string())
        throw JsonReadError(std::string(name) + ": expected a text, found " + value.type_name());
    return value.get<std::string>();
}

CloudSaveMetadataDto ReadMetadata(const Json& json) {
    CloudSaveMetadataDto metadata;
    metadata.SavegameId = Text(json, "SavegameId");
    const Json& version = Member(json, "SavegameVersion");
    // The value is compared as a long long before it is narrowed: 3000000000 is an integer but
    // exceeds 2147483647, so it is refused and not cut down to another version number.
    if (!version.is_number_integer() || version.get<long long>() < std::numeric_limits<int>::min() ||
        version.get<long long>() > std::numeric_limits<int>::max())
        throw JsonReadError("SavegameVersion: expected a 32-bit integer");
    metadata.SavegameVersion = version.get<int>();
    metadata.DeviceId = Text(json, "DeviceId");
    metadata.UpdatedUtc = Member(json, "UpdatedUtc").get<engine::time::DateTimeOffset>();
    metadata.TotalPlayTime = Member(json, "TotalPlayTime").get<engine::time::TimeSpan>();
    return metadata;
}

}  // namespace

std::string CloudSaveMetadataDto::ToJson() const { return JsonConvert::Serialize(MetadataJson(*this)); }

CloudSaveMetadataDto CloudSaveMetadataDto::FromJson(std::string_view json) {
    return ReadMetadata(JsonConvert::Parse(json));
}

std::string CloudSaveDto::ToJson() const {
    Json json;
    json[FirebaseDBKeys::Metadata] = MetadataJson(Metadata);
    // Stored as one JSON string, not as nested JSON, so the savegame text comes back character for
    // character and its content is not checked here.
    json[FirebaseDBKeys::SavegameJsonString] = SavegameJsonString;
    return JsonConvert::Serialize(json);
}

CloudSaveDto CloudSaveDto::FromJson(std::string_view json) {
    const Json document = JsonConvert::Parse(json);
    CloudSaveDto record;
    record.Metadata = ReadMetadata(Member(document, FirebaseDBKeys::Metadata));
    record.SavegameJsonString = Text(document, FirebaseDBKeys::SavegameJsonString);
    return record;
}

}  // namespace qf
