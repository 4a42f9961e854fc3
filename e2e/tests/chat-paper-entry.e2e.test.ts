// The ways into a conversation's paper from the chat, in the real program: the empty conversation that
// holds a paper says so and opens its outline, and the composer's paper options offer the current paper
// in place of the template picker.
import { describe, expect, it } from "vitest";

import type { Browser } from "../harness/browser";
import { openConversation, saveShot } from "../harness/chat";
import { useAppOnResetService } from "../harness/fixture";
import { api } from "../harness/requests";
import { control } from "../harness/service";
import { shown, signInWithSchool, startSignedOut } from "../harness/signIn";

const CHAPTERS = "section.paper-outline-panel";

/** A conversation with no message whose paper was set up from reference material alone. */
async function conversationWithPaper(title: string, topic: string) {
  const login = (await api("/api/auth/login", null, { username: "demo", password: "demo-pass" })) as {
    access_token: string;
  };
  const conversation = (await api("/api/conversations", login.access_token, { title })) as { id: number };
  await api("/api/papers", login.access_token, {
    conversation_id: conversation.id,
    template_id: 1,
    topic,
    reference_material: "睡眠时长与认知评分的既有研究摘要。",
  });
}

async function closeChapters(browser: Browser) {
  const panel = await shown(browser, CHAPTERS);
  await (await panel.$("button[aria-label=关闭论文章节]")).click();
  await browser.waitUntil(async () => !(await browser.$(CHAPTERS).isExisting()), {
    timeout: 10_000,
    timeoutMsg: "the chapters stayed open",
  });
}

describe("the way into a conversation's paper from the chat", () => {
  const app = useAppOnResetService();

  it("says the paper exists in an empty conversation, and both 查看提纲与内容 and 打开当前论文 open its chapters", async () => {
    await control("paper-script", { stepDelayMs: 150 });
    await conversationWithPaper("只有论文的对话", "睡眠时长与认知功能");
    const { browser } = app.current;
    await startSignedOut(browser);
    await signInWithSchool(browser);
    await openConversation(browser, "只有论文的对话");

    const empty = await shown(browser, ".empty-workspace.compact-empty", 30_000);
    expect(await empty.$("h2").getText()).toBe("睡眠时长与认知功能");
    expect(await empty.$("p").getText()).toBe("论文已创建。可打开提纲调整写作重点，也可在下方对话中说明修改要求。");
    await shown(browser, "textarea[data-onboarding-target=input]");
    await saveShot(browser, "paper-entry-01-empty");
    await (await empty.$("button=查看提纲与内容")).click();
    expect(await (await shown(browser, CHAPTERS)).getText()).toContain("睡眠时长与认知功能");
    await closeChapters(browser);

    // The composer's paper options: no template to pick while the conversation has its paper.
    await (await shown(browser, "button*=功能与工具")).click();
    await (await shown(browser, "div.composer-popover-option*=论文写作")).click();
    const options = await shown(browser, 'section[aria-label="论文写作选项"]');
    expect(await options.$("button.paper-template-card").isExisting()).toBe(false);
    const current = await options.$("button=打开当前论文 →");
    await saveShot(browser, "paper-entry-02-options");
    await current.click();
    expect(await (await shown(browser, CHAPTERS)).getText()).toContain("睡眠时长与认知功能");
    await saveShot(browser, "paper-entry-03-chapters");
  }, 120_000);
});
