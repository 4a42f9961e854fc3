// The paper's setup dialog when the service refuses the submission: the reason shows, nothing typed is
// lost, and the next try goes through.
import { describe, expect, it } from "vitest";

import { saveShot } from "../harness/chat";
import { useAppOnResetService } from "../harness/fixture";
import { bodyShows, headingShows, openChattedConversation } from "../harness/papers";
import { control } from "../harness/service";
import { shown } from "../harness/signIn";

describe("a refused paper setup", () => {
  const app = useAppOnResetService();

  it("shows why, keeps the topic and template, and goes through on the next try", async () => {
    const { browser } = app.current;
    await control("paper-script", { stepDelayMs: 150 });
    await openChattedConversation(browser, "被拒的论文设置");
    await (await shown(browser, "button.paper-entry-button=生成论文")).click();
    const dialog = await shown(browser, "div.paper-setup-popover");
    const select = dialog.$("select");
    await browser.waitUntil(async () => (await select.$$("option").length) > 1, { timeout: 20_000 });
    await select.selectByVisibleText("临床研究论著");
    await dialog.$("input").setValue("被拒后重试的论文");
    await control("faults", {
      method: "POST",
      path: "re:^/api/conversations/\\d+/requests$",
      status: 422,
      body: { detail: "论文主题暂不可用" },
      count: 1,
    });
    const next = dialog.$("button=继续");
    await next.waitForEnabled({ timeout: 20_000 });
    await next.click();

    await bodyShows(browser, "论文主题暂不可用");
    await saveShot(browser, "paper-17-setup-refused");
    const kept = await shown(browser, "div.paper-setup-popover");
    expect(await kept.$("input").getValue()).toBe("被拒后重试的论文");
    expect(await kept.$("select option:checked").getText()).toBe("临床研究论著");

    const again = kept.$("button=继续");
    await again.waitForEnabled({ timeout: 20_000 });
    await again.click();
    await headingShows(browser, /论文/, 90_000);
  }, 180_000);
});
