import { describe, expect, it } from "vitest";

import { launchApp } from "../harness/app";
import { composerValue, openConversation, runEnded, saveShot, sendAsDemo, typeIntoComposer } from "../harness/chat";
import { useAppOnResetService } from "../harness/fixture";
import { shown, signInWithSchool, startSignedOut } from "../harness/signIn";

describe("drafts in the real program", () => {
  const app = useAppOnResetService();

  // Two launches of the program each: longer than the default test time.
  it("keeps each conversation's draft across switching and a restart, and reopens the last drafted one", async () => {
    const first = await sendAsDemo({ content: "草稿会话甲", script: { kind: "assistant", eventDelayMs: 1 } });
    const second = await sendAsDemo({ content: "草稿会话乙", script: { kind: "assistant", eventDelayMs: 1 } });
    await runEnded(first.runId);
    await runEnded(second.runId);
    let browser = app.current.browser;
    await startSignedOut(browser);
    await signInWithSchool(browser);

    await openConversation(browser, "草稿会话甲");
    await typeIntoComposer(browser, "甲的草稿");
    await openConversation(browser, "草稿会话乙");
    expect(await composerValue(browser)).toBe("");
    await typeIntoComposer(browser, "乙的草稿");
    await openConversation(browser, "草稿会话甲");
    await browser.waitUntil(async () => (await composerValue(browser)) === "甲的草稿", { timeout: 5_000 });

    // The last change was made in 乙 before switching back: it is the one to reopen.
    await openConversation(browser, "草稿会话乙");
    await typeIntoComposer(browser, "！");
    const { dataHome } = app.current;
    // Ended as a logout ends it: the driver's own close may cut off the page's last storage writes.
    await app.current.quit();
    app.current = await launchApp({ dataHome });
    browser = app.current.browser;
    await shown(browser, "h1*=草稿会话乙", 30_000);
    await browser.waitUntil(async () => (await composerValue(browser)) === "乙的草稿！", { timeout: 10_000 });
    await saveShot(browser, "draft-restored");
  }, 180_000);

  it("shows the restore failure for a broken stored draft and keeps typing working", async () => {
    const sent = await sendAsDemo({ content: "损坏草稿", script: { kind: "assistant", eventDelayMs: 1 } });
    await runEnded(sent.runId);
    let browser = app.current.browser;
    await startSignedOut(browser);
    await signInWithSchool(browser);
    await openConversation(browser, "损坏草稿");
    await typeIntoComposer(browser, "x");
    const key = (await browser.execute(
      () => Object.keys(localStorage).find((k) => /^tessary\.desktop\.draft\.\d+\.\d+$/.test(k)) ?? null,
    )) as string | null;
    expect(key).not.toBeNull();
    await browser.execute((k: string) => localStorage.setItem(k, "{不是草稿"), key!);

    const { dataHome } = app.current;
    // Ended as a logout ends it: the driver's own close may cut off the page's last storage writes.
    await app.current.quit();
    app.current = await launchApp({ dataHome });
    browser = app.current.browser;
    await openConversation(browser, "损坏草稿");
    const alert = await shown(browser, ".paper-composer-error[role=alert]");
    expect(await alert.getText()).toContain("未能恢复本机草稿");
    await typeIntoComposer(browser, "新的输入");
    expect(await composerValue(browser)).toBe("新的输入");
    await saveShot(browser, "draft-restore-failed");
  }, 180_000);
});
