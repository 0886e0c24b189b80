#pragma once

class NxLevel;
class NxLevelListMgr;

// Permission check of a page or dialog: which level record guards it is the subclass's kind.
class NxBaseLevelCtr {
public:
    virtual ~NxBaseLevelCtr();
    // True when the logged-in user may use the controller's part; otherwise shows the
    // no-permission message and answers false.
    virtual bool checkLevel();
    // Fills out with the level record of the controller's kind: 0, or -1 (null holder, no record).
    virtual int getLevel(NxLevelListMgr* holder, NxLevel& out) = 0;

    bool hasLevel();
};

// Level kind 4 (advanced settings).
class NxAdvancedLevelCtr : public NxBaseLevelCtr {
public:
    int getLevel(NxLevelListMgr* holder, NxLevel& out) override;
};
