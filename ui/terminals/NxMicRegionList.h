#pragma once

#include "ui/base/NxPickListDialog.h"

#include <string>
#include <vector>

// One region of the owner's list: its id, name and place in the list (1 first).
struct NxMicRegionItem
{
    int id = 0;
    std::string name;   // local 8-bit, as the region records hold it
    int order = 0;
};

// What the owner of the region list hands it.
struct NxMicRegionOwnerData
{
    std::vector<NxMicRegionItem> regions;
};

// Lists the owner's regions in list order (name, id); add numbers them 1, 2, 3 ... in that order
// and accepts. The dialog sends nothing.
class NxMicRegionList : public NxPickListDialog
{
    Q_OBJECT
public:
    // owner must outlive the dialog.
    explicit NxMicRegionList(NxMicRegionOwnerData* owner, QWidget* parent = nullptr);

    QTableWidget* getTableWidget() const { return tableWidget(); }

public slots:
    void addRegionClicked();

private:
    NxMicRegionOwnerData* owner;
};
