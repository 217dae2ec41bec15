#pragma once

/** The library window's measures, shared by its two lists (the library's programs and the preset
    bank) and the prompts that open over them: the list's place and rows, and the buttons. */
namespace LibraryLayout
{
constexpr int listX = 20, listY = 10, rowHeight = 34, visibleRows = 15, listWidth = 334;
constexpr int buttonWidth = 100, buttonHeight = 34, buttonsFromRight = 120;
}
