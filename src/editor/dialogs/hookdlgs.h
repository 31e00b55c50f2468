// The event-chain editor and its word dialogs: the trigger flags, the
// command a hook sends, and the kind of object meant by a click.
#pragma once

#include <QListWidget>

#include "editcore/hookmodel.h"
#include "editcore/objwatch.h"
#include "editor/dialogs/dialogkit.h"

class GameObj;

// Sixteen boxes 9101..9116 for the bits of a trigger mask, Clear All 9132.
// The record of box states (in EventFlagsRecordOrder) lives on between
// openings; a caller with its own record of the same layout passes it.
class EventFlagsDlg : public KitDialog {
public:
    static constexpr int Resource = 9200;
    EventFlagsDlg(QWidget* parent, uint32_t& word, EventFlagsRecord* ownRecord = nullptr);

protected:
    void SetupWindow() override;
    void TransferOut() override;

private:
    uint32_t& word_;
    EventFlagsRecord* own_;
};

// Radio buttons 9101..9107 for the command and the parameter edit 9118.
class SendEventDlg : public KitDialog {
public:
    static constexpr int Resource = 9;
    SendEventDlg(QWidget* parent, SendEventRecord& record);

protected:
    void SetupWindow() override;
    bool CanClose() override;
    void TransferOut() override;

private:
    SendEventRecord& record_;
};

// Wall (10), Room (11), Thing (12), shown for the kinds in the mask (1, 2,
// 4); a button sets the mask to its kind and closes with OK.
class SelObjDlg : public KitDialog {
public:
    static constexpr int Resource = 10;
    SelObjDlg(QWidget* parent, int& mask);

protected:
    void SetupWindow() override;

private:
    int& mask_;
};

// The modeless list of the map's hooks (13) with Done (1), New (10),
// Delete (11), Trigg (12), Send (14), Help (9).
class EventChainDlg : public KitDialog, public ObjectWatcher {
public:
    static constexpr int Resource = 2;
    explicit EventChainDlg(QWidget* parent);

    // Rebuilds the list with hook index current.
    void FillChainList(int32_t index);
    EventChainModel& Model() { return model_; }
    QListWidget* List() const { return list_; }

    void ObjectGone(const GameObj*, GameObj*) override;
    void MapReset() override;

protected:
    bool event(QEvent* e) override;

private:
    void Trigg();
    void Send();
    // Refills once the map has taken the object out of the hooks.
    void RefillLater();

    EventChainModel model_;
    QListWidget* list_;
    bool filling_ = false;
};

// Called by the Event tool: the current hook's source (target) becomes the
// object picked in the current sub-map.
void SetChainSource(EventChainDlg& dialog, GameObj* object);
void SetChainTarget(EventChainDlg& dialog, GameObj* object);
