// The pictures of the File Tree Browser's icon column, top to bottom.
#pragma once

#include "ui/image.h"

namespace icons {

extern const ui::Image ft_back, ft_forward, ft_find_selection, ft_find_root, ft_trace_back,
    ft_select_all, ft_top_left, ft_top_right, ft_bottom_left, ft_bottom_right, ft_scroll_right,
    ft_scroll_left, ft_scroll_up, ft_scroll_down, ft_refresh, ft_full_size, ft_normal_size,
    ft_iconify;

}  // namespace icons
