#pragma once

// One row of a microphone's or mobile terminal's book lists (call book,
// transfer, monitor, sound sources, regions), kept in reply order.
struct NxBookItem
{
    int terminalId = 0;  // owner of the row
    int itemId = 0;      // listed terminal, task or region id
    int orderId = 0;     // order number as the server sent it
    int itemType = 0;    // terminal type code of a listed terminal; 0 for tasks and regions
};
