#pragma once
// Rich-text markup as the server's notices and the tournament texts use it:
// <font face="..." size="20" color="#rrggbb">text</font>, nested, with &lt; &gt; &amp; &quot;.
// Inner tags take the outer attributes they do not set; other tags are dropped, their text kept.
#include <string_view>
#include <vector>

#include "engine/ui/RichText.h"

namespace felt {

// The segments of `markup`, each outer attribute starting from `base`. Never throws: broken markup
// comes out as its visible text.
std::vector<eng::ui::RichSegment> parseRichMarkup(std::string_view markup, const eng::ui::RichSegment& base);

}  // namespace felt
