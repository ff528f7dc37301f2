#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/rx/Observable.h"

namespace qf {

struct Savegame;

// The live savegame document and its storage. Features never write files themselves; they
// write into their sub-record and the service saves the whole document.
class ISavegameService {
  public:
    virtual ~ISavegameService() = default;

    virtual std::shared_ptr<qf::Savegame> Savegame() const = 0;
    // Raised at the start of every Save.
    virtual engine::rx::Observable<engine::rx::Unit> OnBeforeSave() const = 0;
    // Writes the live document to the main file and the backup.
    virtual void Save() = 0;
    // Replaces the live document by the one in the text and saves it; false, with nothing
    // changed, when the text is not a savegame or the new document could not be written.
    virtual bool Overwrite(const std::string& text) = 0;
    virtual std::string GetSavegameJsonString() const = 0;
    // Parses, migrates and maps the text; on any failure returns what the fallback returns.
    virtual std::shared_ptr<qf::Savegame> Load(
        const std::string& text, const std::function<std::shared_ptr<qf::Savegame>()>& fallback) = 0;
};

}  // namespace qf
