// Stand-in of the Android layer's singleton for the bridge tests. Every call is recorded as
// "name(type:value,...)" for the test to read back. Some calls answer inside the call, others later
// from a thread of their own, as the real layer does.
package com.corvane;

import java.util.ArrayList;
import java.util.List;

public final class NativePluginBase {
    private static final NativePluginBase INS = new NativePluginBase();
    private static final List<String> calls = new ArrayList<>();
    private static final List<Thread> threads = new ArrayList<>();
    private static NativeDelegate delegate;

    // What the test sets up.
    public static String initAnswer = "{\"Config\":{\"TypeName\":\"java\"},\"LoginData\":{\"uid\":7}}";
    public static String deviceID = "";
    public static String videoFinish = "{}";

    public static NativePluginBase ins() {
        return INS;
    }

    // The calls since the last read, one a line.
    public static synchronized String takeCalls() {
        String all = String.join("\n", calls);
        calls.clear();
        return all;
    }

    // Waits for every answer sent from a thread of its own.
    public static void awaitAnswers() throws InterruptedException {
        List<Thread> pending;
        synchronized (NativePluginBase.class) {
            pending = new ArrayList<>(threads);
            threads.clear();
        }
        for (Thread t : pending) t.join();
    }

    private static synchronized void record(String name, Object... args) {
        StringBuilder line = new StringBuilder(name).append('(');
        for (int i = 0; i < args.length; ++i) {
            if (i > 0) line.append(',');
            line.append(args[i].getClass().getSimpleName()).append(':').append(args[i]);
        }
        calls.add(line.append(')').toString());
    }

    private static void answerNow(int id, String content) {
        delegate.onCallback(id, content);
    }

    // Runs the answer on a thread of its own.
    private static void later(Runnable answer) {
        Thread t = new Thread(answer);
        synchronized (NativePluginBase.class) {
            threads.add(t);
        }
        t.start();
    }

    private static void answerLater(int id, String content) {
        later(() -> delegate.onCallback(id, content));
    }

    public void setCallback(NativeDelegate callback) {
        record("setCallback", callback.getClass().getSimpleName());
        delegate = callback;
    }

    public void init(int id) {
        record("init", id);
        answerNow(id, initAnswer);
    }

    public void login(String ext, int id) {
        record("login", ext, id);
        answerLater(id, "{\"uid\":1}");
    }

    public void logout() {
        record("logout");
        later(() -> delegate.onEvent("User.Logout", "{}"));
    }

    public void openUserCenter() { record("openUserCenter"); }

    public void initAds() { record("initAds"); }

    public void showVideoAds(String placement, int startId, int finishId) {
        record("showVideoAds", placement, startId, finishId);
        answerNow(startId, "{}");
        answerLater(finishId, videoFinish);
    }

    public void showInterAds(String placement, int startId, int finishId) {
        record("showInterAds", placement, startId, finishId);
    }

    public boolean isVideoAdsReady(String placement) {
        record("isVideoAdsReady", placement);
        return true;
    }

    public void showBannerAds(String placement) { record("showBannerAds", placement); }

    public void hideBannerAds() { record("hideBannerAds"); }

    public void showNativeAds(String placement, String info) { record("showNativeAds", placement, info); }

    public void hideNativeAds() { record("hideNativeAds"); }

    public void showFloatAds(String placement, String info) { record("showFloatAds", placement, info); }

    public void hideFloatAds() { record("hideFloatAds"); }

    public void order(String info, int id) {
        record("order", info, id);
        answerLater(id, info);
    }

    public void restore(String info, int id) {
        record("restore", info, id);
        answerLater(id, "not an object");
    }

    public void connectSNS(String snsName, int id) { record("connectSNS", snsName, id); }

    public void share(String text, String imagePath, String url) {
        record("share", text, imagePath, url);
        if (text.equals("throw")) throw new IllegalStateException("share refused");
    }

    public void review() { record("review"); }

    public void quit() { record("quit"); }

    public void vibrator(int duration, int amplitude) { record("vibrator", duration, amplitude); }

    public void localNotification(String title, String message, long time, boolean isRepeatDay) {
        record("localNotification", title, message, time, isRepeatDay);
    }

    public void cleanNotification() { record("cleanNotification"); }

    public void initLeaderboard() { record("initLeaderboard"); }

    public void showLeaderboard(String id) { record("showLeaderboard", id); }

    public void reportLeaderboard(String id, String score) { record("reportLeaderboard", id, score); }

    public void openWebView(String url) { record("openWebView", url); }

    public String getDeviceInfo() {
        record("getDeviceInfo");
        return "{\"model\":\"stand-in\"}";
    }

    public String getPkgType() {
        record("getPkgType");
        return "apk";
    }

    public String getChannelName() {
        record("getChannelName");
        return "store";
    }

    public String getTDAppID() {
        record("getTDAppID");
        return "td";
    }

    public String getDeviceID() {
        record("getDeviceID");
        return deviceID;
    }

    public void openURL(String url) { record("openURL", url); }

    // The keystore stand-in: reversible, and plainly not the clear text.
    public String keystoreEncrypt(String plain) {
        record("keystoreEncrypt", plain.length());
        return "ks:" + java.util.Base64.getEncoder().encodeToString(new StringBuilder(plain).reverse().toString().getBytes(java.nio.charset.StandardCharsets.UTF_8));
    }

    public String keystoreDecrypt(String sealed) {
        record("keystoreDecrypt", sealed.length());
        if (!sealed.startsWith("ks:")) return "";
        byte[] bytes = java.util.Base64.getDecoder().decode(sealed.substring(3));
        return new StringBuilder(new String(bytes, java.nio.charset.StandardCharsets.UTF_8)).reverse().toString();
    }
}
