import { describe, expect, it } from "vitest";

import { invokeFromPage } from "../harness/app";
import { useApp } from "../harness/fixture";
import { programVersion } from "../harness/paths";

describe("the program boots its page from the asset table", () => {
  const app = useApp();

  it("opens window main on the app page with the validated environment", async () => {
    const { browser } = app.current;
    expect(await browser.getTitle()).toBe("Tessary Desktop");
    expect(await browser.getUrl()).toBe("tessary://localhost/index.html");
    expect(await browser.$("body").getText()).not.toContain("Desktop 初始化失败");

    const environment = await invokeFromPage(browser, "desktop_environment");
    expect(environment).toEqual({ ok: true, value: { target: "local", apiBaseUrl: "http://127.0.0.1:18000" } });
    // Declared member order survives the bridge.
    expect(Object.keys(environment.value as object)).toEqual(["target", "apiBaseUrl"]);
    expect(await invokeFromPage(browser, "plugin:app|version")).toEqual({ ok: true, value: programVersion() });
  });

  it("refuses unknown, ungranted and malformed commands with clear texts", async () => {
    const { browser } = app.current;
    expect(await invokeFromPage(browser, "Desktop_Environment")).toEqual({
      ok: false,
      rejection: "Command Desktop_Environment not found",
    });
    const ungranted = await invokeFromPage(browser, "plugin:updater|download_and_install", {});
    expect(ungranted.ok).toBe(false);
    expect(String(ungranted.rejection)).toContain("plugin:updater|download_and_install not allowed");
    expect(await invokeFromPage(browser, "plugin:resources|close", { rid: "x" })).toEqual({
      ok: false,
      rejection: "invalid args `rid` for command `close`: invalid type: string, expected a non-negative integer",
    });
    // Closing a handle that does not exist is harmless.
    expect(await invokeFromPage(browser, "plugin:resources|close", { rid: 424242 })).toEqual({ ok: true, value: null });
  });

  it("refuses commands that do not come through the bridge script", async () => {
    const { browser } = app.current;
    const reply = await browser.executeAsync((done: (value: unknown) => void) => {
      const handler = (
        window as unknown as { webkit: { messageHandlers: { tessary: { postMessage(m: unknown): Promise<unknown> } } } }
      ).webkit.messageHandlers.tessary;
      handler
        .postMessage({ n: "guessed", c: "desktop_environment", a: "{}" })
        // The shell answers as the text of a rejection; read it back as the answer.
        .then(done, (e: unknown) => {
          try {
            done(JSON.parse((e as Error).message));
          } catch {
            done(String(e));
          }
        });
    });
    expect(reply).toMatchObject({ ok: false });
  });

  it("serves the page for / and for unknown routes, and the policy blocks direct service requests", async () => {
    const { browser } = app.current;
    for (const route of ["tessary://localhost/", "tessary://localhost/conversations/12?x=1"]) {
      await browser.url(route);
      expect(await browser.getTitle()).toBe("Tessary Desktop");
      expect(await browser.$("#root").isExisting()).toBe(true);
    }
    const direct = await browser.executeAsync((done: (value: string) => void) => {
      fetch("http://127.0.0.1:18000/api/skills").then(
        () => done("fetched"),
        (error: unknown) => done(`refused: ${String(error)}`),
      );
    });
    expect(direct).toMatch(/^refused/);
    const image = await browser.executeAsync((done: (value: string) => void) => {
      const img = new Image();
      img.onload = () => done("loaded");
      img.onerror = () => done("refused");
      img.src = "http://127.0.0.1:18000/remote.png";
    });
    expect(image).toBe("refused");
  });

  it("never leaves the app origin", async () => {
    const { browser } = app.current;
    await browser.execute(() => {
      window.location.href = "http://127.0.0.1:18000/";
    });
    await browser.pause(500);
    expect(await browser.getUrl()).toMatch(/^tessary:\/\/localhost\//);
    await browser.execute(() => {
      window.location.href = "file:///etc/hostname";
    });
    await browser.pause(500);
    expect(await browser.getUrl()).toMatch(/^tessary:\/\/localhost\//);
  });

  it("keeps window main at least 880 by 620", async () => {
    const { browser } = app.current;
    await browser.setWindowRect(null, null, 1000, 700);
    expect(await browser.getWindowRect()).toMatchObject({ width: 1000, height: 700 });
    await browser.setWindowRect(null, null, 500, 400).catch(() => {});
    await browser.pause(300);
    expect(await browser.getWindowRect()).toMatchObject({ width: 880, height: 620 });
  });
});
