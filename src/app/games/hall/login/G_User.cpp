#include "app/games/hall/login/G_User.h"

namespace felt {

GUserRecord G_User;

}  // namespace felt
