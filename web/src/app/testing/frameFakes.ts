// Test support for the frame: the stores beside the conversation store, and the window's width.
import { createAccountRuntime, type AccountRuntime } from "../../account/store/accountRuntime";
import { fakeAccountPorts } from "../../account/testing/fakeAccountPorts";
import { FakePaperStore } from "../../paper/testing/fakePaperStore";
import { afterEach, beforeEach } from "vitest";

import { createSessionHarness, DEMO_USER, type SessionHarness } from "../../session/testing/sessionHarness";
import { IdleRequestClient } from "../../test/idleRequestClient";
import type { SkillCatalogSource } from "../../workspace/composer/useSkillCatalog";

/** Sets the window's inner width as a resize would, telling listeners. */
export function resizeWindow(width: number) {
  Object.defineProperty(window, "innerWidth", { configurable: true, writable: true, value: width });
  window.dispatchEvent(new Event("resize"));
}

/** A real account store whose service never answers: it shows no account data, as before it has loaded. */
export function silentAccountStore(): AccountRuntime {
  const ports = fakeAccountPorts();
  for (const group of Object.values(ports)) {
    for (const call of Object.values(group)) call.mockImplementation(() => new Promise(() => {}));
  }
  return createAccountRuntime({ ports });
}

export const unavailableSkills: SkillCatalogSource = { list: () => Promise.reject(new Error("技能目录暂不可用")) };

/** The stores and clients the frame receives beside the conversation store, none of them answering. */
export function frameStores() {
  return {
    accountRuntime: silentAccountStore(),
    paperRuntime: new FakePaperStore(),
    requestClient: new IdleRequestClient(),
    skillClient: unavailableSkills,
  };
}

/**
 * Each test of the calling file starts signed in as the demo user, in a 1,280-px window with nothing stored;
 * the answer reads that test's session.
 */
export function signedInEachTest(): () => SessionHarness {
  let harness: SessionHarness | null = null;
  beforeEach(async () => {
    localStorage.clear();
    resizeWindow(1280);
    harness = createSessionHarness({
      storedToken: "tok",
      routes: { "GET /api/auth/me": { status: 200, body: DEMO_USER } },
    });
    await harness.session.bootstrap();
  });
  afterEach(() => harness?.uninstall());
  return () => {
    if (!harness) throw new Error("the session is made before each test");
    return harness;
  };
}
