#pragma once

#include <QString>

namespace cercles {

// The last report file saved or opened: the preview's file dialogs start in its folder and
// propose its name, with the extension of the format asked for.
struct RecentFile {
    QString folder;   // empty: the home folder
    QString baseName; // without its extension; empty: "rapport"
};

} // namespace cercles
