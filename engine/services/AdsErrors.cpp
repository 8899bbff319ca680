/*
 * Turns each ads enum value into a string literal with the enumerator's own spelling. The switches
 * have no default case, so a compiler that checks for unhandled enumerators can point out a newly
 * added one. The literals live as long as the program, so callers may keep the pointers and must
 * not free them.
 */
#include "engine/services/AdsErrors.h"

namespace engine {

const char* nameOf(AdsInitializationError e) {
    switch (e) {
        case AdsInitializationError::Unknown: return "Unknown";
        case AdsInitializationError::InternalError: return "InternalError";
        case AdsInitializationError::InvalidArgument: return "InvalidArgument";
        case AdsInitializationError::AdBlockerDetected: return "AdBlockerDetected";
    }
    // Reached only by a value outside the enumerators, such as a cast integer; without it the
    // function would end with no return value.
    return "Unknown";
}

const char* nameOf(AdsLoadError e) {
    switch (e) {
        case AdsLoadError::Unknown: return "Unknown";
        case AdsLoadError::InitializeFailed: return "InitializeFailed";
        case AdsLoadError::InternalError: return "InternalError";
        case AdsLoadError::InvalidArgument: return "InvalidArgument";
        case AdsLoadError::NoFill: return "NoFill";
        case AdsLoadError::Timeout: return "Timeout";
    }
    return "Unknown";
}

const char* nameOf(AdsShowError e) {
    switch (e) {
        case AdsShowError::Unknown: return "Unknown";
        case AdsShowError::NotInitialized: return "NotInitialized";
        case AdsShowError::NotReady: return "NotReady";
        case AdsShowError::VideoPlayerError: return "VideoPlayerError";
        case AdsShowError::InvalidArgument: return "InvalidArgument";
        case AdsShowError::NoConnection: return "NoConnection";
        case AdsShowError::AlreadyShowing: return "AlreadyShowing";
        case AdsShowError::InternalError: return "InternalError";
        case AdsShowError::Timeout: return "Timeout";
    }
    return "Unknown";
}

// Unlike in the error enums, Unknown comes last here, so a zero value reads as "Skipped".
const char* nameOf(AdsShowCompletionState s) {
    switch (s) {
        case AdsShowCompletionState::Skipped: return "Skipped";
        case AdsShowCompletionState::Completed: return "Completed";
        case AdsShowCompletionState::Unknown: return "Unknown";
    }
    return "Unknown";
}

}  // namespace engine
