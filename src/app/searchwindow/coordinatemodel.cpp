/*
 * Serves hole centres to a table view without preparing any cell text: the model keeps the
 * coordinates and the separator, and data formats one cell when the view asks for it. Both methods
 * that change the holes wrap the change in a model reset, so that attached views drop their old
 * rows and indexes.
 */
#include "coordinatemodel.h"

#include "engine/numbertext.h"
#include "qtsupport/qtext.h"

#include <algorithm>
#include <climits>

namespace cercles {

void CoordinateModel::setHoles(std::vector<packing::Centre> holes, std::string decimalSeparator)
{
    beginResetModel();
    holes_ = std::move(holes);
    decimalSeparator_ = std::move(decimalSeparator);
    endResetModel();
}

void CoordinateModel::clear()
{
    beginResetModel();
    holes_.clear();
    endResetModel();
}

int CoordinateModel::rowCount(const QModelIndex& parent) const
{
    // Cells of a table have no children, hence 0 under a valid parent. Qt counts rows in int, so
    // the size is capped at INT_MAX.
    return parent.isValid() ? 0 : static_cast<int>(std::min<std::size_t>(holes_.size(), INT_MAX));
}

int CoordinateModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 3;
}

QVariant CoordinateModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 ||
        static_cast<std::size_t>(index.row()) >= holes_.size())
        return {};
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    const packing::Centre& hole = holes_[static_cast<std::size_t>(index.row())];
    switch (index.column()) {
    case 0:
        // Rows start at 0 and hole numbers at 1: row 0 shows 1.
        return toQString(integerText(index.row() + 1));
    case 1:
        return toQString(fixedText(hole.x, 10, decimalSeparator_));
    case 2:
        return toQString(fixedText(hole.y, 10, decimalSeparator_));
    default:
        return {};
    }
}

QVariant CoordinateModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    static const char* const names[] = {"N", "X", "Y"};
    return section >= 0 && section < 3 ? QString::fromLatin1(names[section]) : QVariant();
}

} // namespace cercles
