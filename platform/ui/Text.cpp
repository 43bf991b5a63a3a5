/*
 * Replaces the string and raises its revision only when the content differs.
 */
#include "platform/ui/Text.h"

namespace vx
{

void Text::SetText(std::string_view i_Text)
{
    if (i_Text == m_Text)
        return;
    m_Text.assign(i_Text);
    ++m_Revision;
}

} // namespace vx
