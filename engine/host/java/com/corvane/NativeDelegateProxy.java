// The callback proxy the game hands to the Java layer: both methods are native and forward to the
// game's host bridge, which moves them to the game's main thread.
package com.corvane;

public final class NativeDelegateProxy implements NativeDelegate {
    @Override
    public native void onCallback(int id, String content);

    @Override
    public native void onEvent(String evt, String content);
}
