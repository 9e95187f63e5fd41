/*
 * Builds a new drive table from the process's own mounts and the live host's facts.
 */
#include "DriveTable.h"

#include "MountTable.h"

namespace platform {

DriveTable hostDriveTable()
{
    DriveTable table;
    mergeMounts(table, readMountTable(), MountFacts::host());
    return table;
}

}  // namespace platform
