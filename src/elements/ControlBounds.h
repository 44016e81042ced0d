/*
 * Keeps the left, top, width and height that every element shares, plus a visible flag; width and
 * height never go below zero, while left and top may be negative.
 */
#pragma once
// Position, size and visibility on the composition panel, shared by every element.
#include <algorithm>

namespace qzs {

class TControlBounds {
public:
    int Left() const { return m_left; }
    int Top() const { return m_top; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    void setLeft(int v) { m_left = v; }
    void setTop(int v) { m_top = v; }
    void setWidth(int v) { m_width = std::max(0, v); }
    void setHeight(int v) { m_height = std::max(0, v); }
    // Width and height go through their setters, so a negative size becomes zero here too.
    void setBounds(int left, int top, int width, int height)
    {
        m_left = left;
        m_top = top;
        setWidth(width);
        setHeight(height);
    }
    bool Visible() const { return m_visible; }
    void setVisible(bool v) { m_visible = v; }

protected:
    // Only a derived element can construct bounds, giving its default size; it starts at left 0,
    // top 0 and visible.
    TControlBounds(int width, int height) : m_width(width), m_height(height) {}

    int m_left = 0, m_top = 0, m_width, m_height;
    bool m_visible = true;
};

} // namespace qzs
