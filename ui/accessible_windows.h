#pragma once

// Has screen readers told that the formula window and the message boxes are modal, which Qt's
// own accessibility leaves out: a reader then keeps to the window until it closes. Message
// boxes stay alerts, read by their caption and message.
void InstallAccessibleModalWindows();
