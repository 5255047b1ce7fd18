package com.common.utils;

import java.util.ArrayList;
import java.util.List;

// Test double of the application's event reporter.
public final class UmengEvent {
    public static final List<String> calls = new ArrayList<>();
    public static final List<String> threads = new ArrayList<>();

    public static synchronized int onEvent(String id, String label, int value) {
        calls.add(id + " " + label + " " + value);
        threads.add(Thread.currentThread().getName());
        return 0;
    }
}
