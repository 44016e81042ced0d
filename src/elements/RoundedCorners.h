#pragma once
// Turns a polyline into a path whose corners are circular arcs of a requested radius,
// shrinking the radius where a segment is too short.
#include <QPainterPath>
#include <memory>
#include <vector>

namespace qzs {

struct TPointF {
    float x = 0;
    float y = 0;
};
using TPoints = std::vector<TPointF>;

class TCornersItem {
public:
    virtual ~TCornersItem() = default;
    bool Active = true;
    virtual void AddToPath(QPainterPath& path) const = 0;
};

class TCornersLine : public TCornersItem {
public:
    TCornersLine(float sx, float sy, float ex, float ey);
    float StartX() const { return m_startX; }
    float StartY() const { return m_startY; }
    float EndX() const { return m_endX; }
    float EndY() const { return m_endY; }
    // Setting an untrimmed coordinate sets its trimmed twin too.
    void setStartX(float v) { m_startX = DrawStartX = v; }
    void setStartY(float v) { m_startY = DrawStartY = v; }
    void setEndX(float v) { m_endX = DrawEndX = v; }
    void setEndY(float v) { m_endY = DrawEndY = v; }
    float DrawStartX = 0, DrawStartY = 0, DrawEndX = 0, DrawEndY = 0;
    void AddToPath(QPainterPath& path) const override;

private:
    float m_startX = 0, m_startY = 0, m_endX = 0, m_endY = 0;
};

class TCornersArc : public TCornersItem {
public:
    float X = 0, Y = 0, Width = 0, Height = 0;
    float StartAngle = 0, SweepAngle = 0; // degrees, clockwise on the screen
    void AddToPath(QPainterPath& path) const override;
};

class TCorners {
public:
    TCorners(const TPoints& points, float radius);
    TPoints Points;
    float Radius;
    std::vector<std::unique_ptr<TCornersItem>> Items;

    void BuildPath(QPainterPath& path);

    static void RoundCorner(TCornersLine& line, TCornersLine& next, TCornersArc& arc,
                            float radius);
};

// A closed rounded rectangle built with TCorners (fill rule odd-even).
QPainterPath RoundRectPath(float x, float y, float w, float h, float r);

} // namespace qzs
