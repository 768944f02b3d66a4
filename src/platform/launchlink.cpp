/*
 * Creates the one shared link carrier on first use.
 */
#include "launchlink.h"

namespace gv {

LaunchLink& LaunchLink::Get()
{
    static LaunchLink instance;
    return instance;
}

} // namespace gv
