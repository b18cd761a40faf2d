/*
 * Computes sizes and positions for a tree of nodes, one axis at a time. For each axis `Measure`
 * climbs from the leaves to find what every node wants, then `Arrange` descends and divides the
 * room really there. The width pass ends before the height pass begins, because wrapped text,
 * aspect ratios and grid rows need final widths. Nodes outside the flow add nothing to their
 * parent's wanted size and are placed against its whole area.
 */
#include "engine/ui/layout/Layout.h"

#include <span>

namespace engine::ui {
namespace {

using Nodes = std::span<LayoutNode* const>;

Align AlignOf(Anchor anchor, int axis, Align automatic) {
    using enum Align;
    // One pair, horizontal then vertical, for each `Anchor` after `Auto`, hence the `- 1` below.
    // The order must match the enum.
    constexpr Align byAnchor[][2] = {{Fill, Fill},    {Start, Start},   {Center, Start}, {End, Start},
                                     {Start, Center}, {Center, Center}, {End, Center},   {Start, End},
                                     {Center, End},   {End, End},       {Fill, Start},   {Fill, End},
                                     {Start, Fill},   {End, Fill},      {Center, Center}};
    return anchor == Anchor::Auto ? automatic : byAnchor[int(anchor) - 1][axis];
}

bool IsFixed(const LayoutNode& node, int axis) {
    // A fixed length is neither stretched nor narrowed by the parent. An aspect fixes the height,
    // since it then follows from the width.
    return axis == 0 ? node.rules.width >= 0 : node.rules.height >= 0 || node.rules.aspect > 0;
}

float Limit(const LayoutNode& node, int axis, float length) {
    const BoxRules& p = node.rules;
    return axis == 0 ? Clamp(length, p.minWidth, p.maxWidth) : Clamp(length, p.minHeight, p.maxHeight);
}

bool IsInFlow(const LayoutNode* node) {
    return !node->rules.floating && node->rules.anchor != Anchor::Free;
}

std::vector<LayoutNode*> InFlow(const LayoutNode& node) {
    std::vector<LayoutNode*> children;
    std::ranges::copy_if(node.children, std::back_inserter(children), IsInFlow);
    return children;
}

bool RunsAlong(const Arrangement& arrangement, int axis) {
    return arrangement.flow == (axis == 0 ? Flow::Row : Flow::Column);
}

float Gaps(const Arrangement& arrangement, size_t count) {
    // The test also keeps `count - 1` from wrapping round when there are no children.
    return count > 1 ? arrangement.spacing * float(count - 1) : 0;
}

float Largest(Nodes nodes, int axis) {
    float largest = 0;
    for (const LayoutNode* node : nodes) largest = std::max(largest, node->wanted[axis] + node->rules.margin.Sum(axis));
    return largest;
}

size_t ColumnCount(const LayoutNode& grid) {
    const Arrangement& a = grid.arrangement;
    if (a.columns > 0) return size_t(a.columns);
    // n columns have only n - 1 gaps, so one spacing is added to the room: a width of 500 with
    // cells of 160 and spacing 10 gives 510 / 170 = 3. The width must be settled by now. The small
    // minimum avoids a division by zero.
    return size_t(
        Clamp((grid.size.x - a.padding.Sum(0) + a.spacing) / std::max(a.cellWidth + a.spacing, 1e-3f), 1, 1000));
}

Nodes GridRow(Nodes cells, size_t first, size_t columns) {
    return cells.subspan(first, std::min(columns, cells.size() - first));
}

float WantedByGrid(const LayoutNode& grid, Nodes cells, int axis) {
    const Arrangement& a = grid.arrangement;
    // With a set number of columns, all are as wide as the widest cell. Otherwise the grid asks
    // for just one column, and the width it finally gets decides how many there are.
    if (axis == 0) return a.columns > 0 ? Largest(cells, 0) * float(a.columns) + Gaps(a, a.columns) : a.cellWidth;
    float height = 0;
    for (size_t first = 0, columns = ColumnCount(grid); first < cells.size(); first += columns)
        height += Largest(GridRow(cells, first, columns), 1) + (first > 0 ? a.spacing : 0);
    return height;
}

float WantedByChildren(const LayoutNode& node, int axis) {
    const std::vector<LayoutNode*> children = InFlow(node);
    if (node.arrangement.flow == Flow::Grid) return WantedByGrid(node, children, axis);
    if (!RunsAlong(node.arrangement, axis)) return Largest(children, axis);

    float length = Gaps(node.arrangement, children.size()), shares = 0, perShare = 0;
    for (const LayoutNode* child : children) {
        const float grow = child->rules.grow;
        length += child->rules.margin.Sum(axis) + (grow > 0 ? 0 : child->wanted[axis]);
        if (grow <= 0) continue;
        shares += grow;
        // Growing children divide room by share, so the neediest share sets the measure for all.
        // Wants of 100 at grow 1 and 60 at grow 2 give 100 and 30 per share; three shares at 100
        // make 300, split into 100 and 200.
        perShare = std::max(perShare, child->wanted[axis] / grow);
    }
    return length + shares * perShare;
}

void Measure(LayoutNode& node, int axis) {
    // Children go first, because the content of this node is summed from what they want.
    for (LayoutNode* child : node.children) Measure(*child, axis);
    const BoxRules& p = node.rules;
    node.content[axis] = WantedByChildren(node, axis) + node.arrangement.padding.Sum(axis);
    // On the vertical axis `size.x` is already final: a width of 200 with aspect 2 gives 100. A
    // negative length means that the content decides.
    float length = axis == 0 ? p.width : p.aspect > 0 ? node.size.x / p.aspect : p.height;
    if (length < 0) length = std::max(node.content[axis], node.measure ? node.measure(axis, node.size.x) : 0);
    node.wanted[axis] = Limit(node, axis, length);
}

void PlaceIn(LayoutNode& node, int axis, float start, float room, Align automatic) {
    const BoxRules& p = node.rules;
    const Align align = AlignOf(p.anchor, axis, automatic);
    room = std::max(room - p.margin.Sum(axis), 0.f);
    float length = node.wanted[axis];
    if (!IsFixed(node, axis)) {
        // A box in the flow gives way to a narrow parent in width only. Too great a height stays
        // and runs over, since text cannot be squeezed that way.
        const bool tooWide = axis == 0 && length > room && IsInFlow(&node);
        if (align == Align::Fill || tooWide) length = Limit(node, axis, room);
    }
    node.size[axis] = length;
    // In a room of 100, a length of 40 starts at 30 when centred. A fixed length under `Fill` is
    // centred too, because `Fraction` gives 0.5 for it.
    node.position[axis] = start + p.margin.Before(axis) + (room - length) * Fraction(align) + p.offset[axis];
}

/// Takes `excess` from the widest children first, so that a long text gives way before a short one.
void Narrow(Nodes children, float excess) {
    std::vector<LayoutNode*> soft;
    for (LayoutNode* child : children)
        if (!IsFixed(*child, 0) && child->rules.grow <= 0) soft.push_back(child);
    // From narrowest to widest, each child takes at most an even part of what is left, and what it
    // does not need passes to the wider ones. Widths 50, 100 and 200 with an excess of 150 leave
    // 200: the first keeps 50, the others get 75 each.
    std::ranges::sort(soft, {}, [](const LayoutNode* child) { return child->size.x; });
    float room = -excess;
    for (const LayoutNode* child : soft) room += child->size.x;
    for (size_t i = 0; i < soft.size(); ++i) {
        soft[i]->size.x = Limit(*soft[i], 0, std::min(soft[i]->size.x, room / float(soft.size() - i)));
        room -= soft[i]->size.x;
    }
}

void PlaceAlong(const Arrangement& arrangement, Nodes children, int axis, float start, float room) {
    float spare = room - Gaps(arrangement, children.size()), shares = 0;
    for (LayoutNode* child : children) {
        shares += std::max(child->rules.grow, 0.f);
        // Growing children start from nothing, so their room depends on their shares and not on
        // their content.
        child->size[axis] = child->rules.grow > 0 ? 0 : child->wanted[axis];
        spare -= child->size[axis] + child->rules.margin.Sum(axis);
    }
    // Only widths give way; a column that is too high runs over its end.
    if (spare < 0 && axis == 0) Narrow(children, -spare);
    for (LayoutNode* child : children) {
        const float grow = child->rules.grow;
        if (grow <= 0) continue;
        // The remainder is divided anew after each child. With 300 to spare and two children of
        // grow 1, a first one limited to 100 leaves 200 for the second. If the room is short,
        // `Limit` lifts the negative share to the child's minimum.
        child->size[axis] = Limit(*child, axis, spare * grow / shares);
        spare -= child->size[axis];
        shares -= grow;
    }
    // An overfull row thus begins at its start and keeps its normal gaps, whatever `justify` says.
    spare = std::max(spare, 0.f);

    const bool spread = arrangement.justify == Align::Fill;
    // Three children with 60 to spare get 30 more in each of the two gaps. A single child stays at
    // the start.
    const float gap = arrangement.spacing + (spread && children.size() > 1 ? spare / float(children.size() - 1) : 0);
    if (!spread) start += spare * Fraction(arrangement.justify);
    for (LayoutNode* child : children) {
        const BoxRules& p = child->rules;
        // The offset is left out of the running `start`, so the next child does not move with it.
        child->position[axis] = start + p.margin.Before(axis) + p.offset[axis];
        start += child->size[axis] + p.margin.Sum(axis) + gap;
    }
}

void PlaceInGrid(const LayoutNode& grid, Nodes cells, int axis, float start, float room) {
    const Arrangement& a = grid.arrangement;
    const size_t columns = ColumnCount(grid);
    // Counts all columns, even unfilled ones, so the cells of a short last row keep the common
    // width.
    const float width = (room - Gaps(a, columns)) / float(columns);
    for (size_t first = 0; first < cells.size(); first += columns) {
        const Nodes row = GridRow(cells, first, columns);
        const float length = axis == 0 ? width : Largest(row, 1);
        for (size_t i = 0; i < row.size(); ++i)
            PlaceIn(*row[i], axis, axis == 0 ? start + float(i) * (width + a.spacing) : start, length, a.align);
        if (axis == 1) start += length + a.spacing;
    }
}

void Arrange(LayoutNode& node, int axis) {
    const Arrangement& a = node.arrangement;
    const std::vector<LayoutNode*> children = InFlow(node);
    const float start = a.padding.Before(axis);
    // Where the node scrolls, children get at least the length of their content, not just the
    // visible part. Both lengths include the padding, so it is taken off once.
    const float room = std::max(node.size[axis], node.scrolls[axis] ? node.content[axis] : 0) - a.padding.Sum(axis);
    if (RunsAlong(a, axis)) {
        PlaceAlong(a, children, axis, start, room);
    } else if (a.flow == Flow::Grid) {
        PlaceInGrid(node, children, axis, start, room);
    } else {
        for (LayoutNode* child : children) PlaceIn(*child, axis, start, room, a.align);
    }
    for (LayoutNode* child : node.children) {
        // Measured from the node's own edge, without padding, and filling it if the anchor is
        // `Auto`.
        if (!IsInFlow(child)) PlaceIn(*child, axis, 0, node.size[axis], Align::Fill);
        // Can only follow once the child has its size on this axis, which is divided further here.
        Arrange(*child, axis);
    }
}

}  // namespace

void LayOut(LayoutNode& root) {
    for (int axis : {0, 1}) {
        Measure(root, axis);
        // The root has no parent to place it, so it simply gets the size it wants; its own anchor,
        // margin and offset have no effect.
        root.size[axis] = root.wanted[axis];
        Arrange(root, axis);
    }
}

}  // namespace engine::ui
