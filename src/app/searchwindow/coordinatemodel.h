#pragma once

#include "packing/packing.h"

#include <QAbstractTableModel>
#include <QString>

#include <string>
#include <vector>

namespace cercles {

// The window's coordinate table: one row per hole, its number, X and Y in the tables'
// fixed-point text, in columns that line up. Rows are written when shown, so that a plate of a
// million holes costs no more than its coordinates.
class CoordinateModel final : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit CoordinateModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    void setHoles(std::vector<packing::Centre> holes, std::string decimalSeparator);
    void clear();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<packing::Centre> holes_;
    std::string decimalSeparator_ = ",";
};

} // namespace cercles
