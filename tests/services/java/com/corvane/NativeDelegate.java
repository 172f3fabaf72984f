// Stand-in of the Android layer's callback interface.
package com.corvane;

public interface NativeDelegate {
    void onCallback(int id, String content);

    void onEvent(String evt, String content);
}
