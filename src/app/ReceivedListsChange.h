// The site's lists that records received from the scales change outside the database: the layout and
// preset keyboards, the images and the operators. A receive keeps what it took there by one save of
// the site setup once its records are handed over; a save refused puts the lists back as they were
// when the receive began, which is what the file holds, so that no later save writes what the user was
// told was not kept.
#pragma once

#include "keyboards/FamilyKeyboardLists.h"
#include "keyboards/KeyboardList.h"
#include "keyboards/NorImageList.h"
#include "settings/OperatorList.h"

namespace varnel {

class CMainFrame;

class ReceivedListsChange {
public:
    explicit ReceivedListsChange(CMainFrame& frame);

    // Saves the site setup. False, after the save's own message, when it could not: the lists are then
    // put back.
    bool Keep();

private:
    void PutBack();

    CMainFrame& m_frame;
    CKeyboardList::Snapshot m_keyboards;
    CMemoKeyboardList::Snapshot m_memo;
    CIndexKeyboardList::Snapshot m_index;
    CTarnKeyboardList::Snapshot m_tarn;
    CVmKeyboardList::Snapshot m_vm;
    CNorImageList::Images m_images;
    COperatorList m_operators;
};

}  // namespace varnel
