/*
 * Words the error for a failed layout look-up, so the header's templates need no fmt themselves.
 */
#include "packages/mvc/Require.h"

#include <fmt/format.h>

#include "engine/Guard.h"

namespace felt {

void throwMissingNode(std::string_view layout, std::string_view name, bool wrongType) {
    throw eng::Error(
        fmt::format("layout \"{}\" {} {}", layout, wrongType ? "has the wrong type of node" : "has no node", name));
}

}  // namespace felt
