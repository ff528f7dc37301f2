#pragma once

#include <string>
#include <vector>

#include "engine/task/Task.h"
#include "game/ui/dialogs/DialogCharacterPosition.h"

namespace qf {

// A character's speech, page by page, in the dialog box. Nothing guards against a second dialog
// while one runs: both would drive the same box.
class IDialogsService {
  public:
    virtual ~IDialogsService() = default;

    // Ends once the box has closed after the last page.
    virtual engine::task::Task<> DisplayDialog(std::vector<std::string> dialogPages,
                                               DialogCharacterPosition position) = 0;
    virtual bool Showing() const = 0;
};

}  // namespace qf
