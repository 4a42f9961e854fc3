import { describe, expect, it } from "vitest";

import { composerValue, openConversation, runEnded, saveShot, sendAsDemo, typeIntoComposer } from "../harness/chat";
import { useAppOnResetService } from "../harness/fixture";
import { shown, signInWithSchool, startSignedOut } from "../harness/signIn";

describe("the slash menu in the real program", () => {
  const app = useAppOnResetService();

  it("picks a skill from the slash menu with Enter and sends nothing", async () => {
    const sent = await sendAsDemo({ content: "斜杠菜单", script: { kind: "assistant", eventDelayMs: 1 } });
    await runEnded(sent.runId);
    const { browser } = app.current;
    await startSignedOut(browser);
    await signInWithSchool(browser);
    await openConversation(browser, "斜杠菜单");
    // Counted once the opened exchange is drawn, so a row drawn late is not taken for a send.
    const rows = async () => (await browser.$$(".tsw-message-row").length) as number;
    await browser.waitUntil(async () => (await rows()) >= 2, { timeout: 10_000 });
    const before = await rows();

    await typeIntoComposer(browser, "比较两组 /统计");
    await browser.waitUntil(
      async () =>
        (
          await browser
            .$("[role=option][data-active=true]")
            .getText()
            .catch(() => "")
        ).includes("统计分析"),
      { timeout: 10_000 },
    );
    await browser.keys("Enter");
    const tags = await shown(browser, "[role=group][aria-label=本次选择]");
    expect(await tags.getText()).toContain("统计分析");
    expect(await tags.getText()).toContain("仅本次发送");
    expect(await composerValue(browser)).not.toContain("/统计");
    expect(await rows()).toBe(before);

    await typeIntoComposer(browser, "/");
    await shown(browser, "[role=option]");
    const disabled = (await browser.execute(() =>
      [...document.querySelectorAll("[role=option]")]
        .filter((option) => option.textContent?.includes("科研插画"))
        .map((option) => option.getAttribute("aria-disabled")),
    )) as (string | null)[];
    expect(disabled).toEqual(["true"]);
    await saveShot(browser, "slash-menu");
  });
});
