import { execFileSync } from "node:child_process";
import { copyFileSync, mkdirSync, readdirSync, readFileSync, renameSync, rmSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { afterEach, beforeEach, describe, expect, inject, it } from "vitest";

import { invokeFromPage, launchApp, newDataHome, type RunningApp } from "../harness/app";
import type { Browser } from "../harness/browser";
import { saveShot, shotsDir } from "../harness/chat";
import { programVersion, serviceOrigin } from "../harness/paths";
import { control, receipts } from "../harness/service";
import { shown, signInWithSchool, startSignedOut } from "../harness/signIn";

/** A data home whose XDG download folder is a fresh folder of its own. */
function homeWithDownloads(): { dataHome: string; downloads: string } {
  const dataHome = newDataHome();
  const downloads = join(dataHome, "downloads");
  mkdirSync(downloads, { recursive: true });
  mkdirSync(join(dataHome, "config"), { recursive: true });
  writeFileSync(join(dataHome, "config", "user-dirs.dirs"), `XDG_DOWNLOAD_DIR="${downloads}"\n`);
  return { dataHome, downloads };
}

interface UserState {
  username: string;
  orders: { status: string }[];
  withdrawals: { status: string }[];
  feedback: { content: string }[];
}

async function demoState(): Promise<UserState> {
  const state = (await (await fetch(`${serviceOrigin}/__control/state`)).json()) as { users: UserState[] };
  return state.users.find((user) => user.username === "demo")!;
}

/** A look at the screen for people; the run's own shots folder, a failed shot fails nothing. */
async function shot(browser: Browser, name: string) {
  await saveShot(browser, `account-${name}`).catch(() => undefined);
}

/** A button of the settings navigation by its label. */
function section(browser: Browser, label: string) {
  return browser.$('nav[aria-label="设置分类"]').$(`button*=${label}`);
}

async function openSettings(browser: Browser, label: string) {
  await (await shown(browser, ".account-trigger")).click();
  const item = browser.$('div[role="menu"]').$("button=设置");
  await item.waitForDisplayed();
  await item.click();
  const button = section(browser, label);
  await button.waitForDisplayed();
  await button.click();
}

/** Opens 充值与订单 and picks the amount offered as `amount`. */
async function pickRechargeAmount(browser: Browser, amount: string) {
  await openSettings(browser, "充值与订单");
  const button = browser.$(".account-ui-amount-grid").$(`button*=${amount}`);
  await button.waitForDisplayed();
  await button.click();
}

/** Waits until the checkout card shows the order's result (已支付, 已过期…) in place of its code. */
async function paymentResultShown(browser: Browser, result: string, timeout: number) {
  await browser.waitUntil(
    async () =>
      (await browser
        .$(".account-ui-payment-result")
        .getText()
        .catch(() => "")) === result,
    { timeout, timeoutMsg: `the checkout never showed ${result}` },
  );
}

async function menuBalance(browser: Browser): Promise<string> {
  await browser.$(".account-trigger").click();
  const text = await (await shown(browser, ".account-menu-balance")).getText();
  await browser.keys("Escape");
  return text;
}

async function textShown(browser: Browser, text: string, timeout = 10_000) {
  await browser.waitUntil(async () => (await browser.$(".settings-content").getText()).includes(text), {
    timeout,
    timeoutMsg: `"${text}" was not shown`,
  });
}

describe("account centre", () => {
  let app: RunningApp;
  let downloads: string;

  beforeEach(async () => {
    await control("reset");
    const home = homeWithDownloads();
    downloads = home.downloads;
    app = await launchApp({ dataHome: home.dataHome });
    await startSignedOut(app.browser);
    await signInWithSchool(app.browser);
  });

  afterEach(async (context) => {
    if (context.task.result?.state === "fail") await app.screenshot(context.task.name).catch(() => undefined);
    await invokeFromPage(app.browser, "credential_clear").catch(() => undefined);
    await app.close();
  });

  it("saves the school, shows the usage and follows a new balance into the menu", async () => {
    const { browser } = app;
    await openSettings(browser, "个人资料");
    const select = await shown(browser, ".account-ui-school-form select");
    await browser.waitUntil(async () => (await select.$$("option").length) > 3);
    await select.selectByVisibleText("南屿理工大学");
    await browser.$("button=保存学校").click();
    await textShown(browser, "学校已更新，新提交任务按此归类；已有论文格式和历史用量保持不变。");
    await browser.waitUntil(
      async () => (await browser.$(".account-trigger .account-school").getProperty("textContent")) === "南屿理工大学",
    );
    await shot(browser, "profile-saved");

    await section(browser, "积分与使用").click();
    await textShown(browser, "新用户赠送积分");
    expect(await browser.$('[aria-label="积分与用量概览"]').getText()).toContain("100.00");
    await control("wallet", { balance: 150 });
    await browser.$("button=刷新").click();
    await browser.waitUntil(async () =>
      (await browser.$('[aria-label="积分与用量概览"]').getText()).includes("150.00"),
    );
    expect(await menuBalance(browser)).toBe("平台积分 150.00");
    await shot(browser, "usage");
  });

  it("shows the payment code until the order is paid, survives a failed status read and keeps a closed order listed", async () => {
    const { browser } = app;
    await control("recharge", { paidAfterReads: null });
    await pickRechargeAmount(browser, "100.00");
    const choices = () =>
      browser.execute(() =>
        [...document.querySelectorAll(".account-ui-purchase-card button")].map((button) => ({
          text: button.textContent,
          height: Math.round(button.getBoundingClientRect().height),
        })),
      );
    const before = await choices();
    await browser.$("button=微信购买 100.00 积分").click();
    await shown(browser, 'img[alt="微信支付二维码"]');
    expect(await browser.$(".account-ui-checkout-card .account-ui-status").getText()).toBe("待支付");
    // The taller payment card beside it stretches the purchase card, never its buttons.
    expect(await choices()).toEqual(before);
    await shot(browser, "recharge-pending");

    await control("recharge-order", { status: "NOTPAY" });
    await browser.pause(4_500);
    expect(await browser.$('img[alt="微信支付二维码"]').isDisplayed()).toBe(true);

    // A failed status read stops the polling and shows its message; "刷新" reads the order again.
    await control("faults", { method: "GET", path: "re:^/api/wallet/recharge-orders/TS", status: 503, count: 1 });
    await textShown(browser, "injected fault 503", 6_000);
    await shot(browser, "recharge-poll-failed");
    await browser.$("button=刷新").click();
    await browser.waitUntil(async () => !(await browser.$(".account-ui-inline-error").isExisting()));
    await shown(browser, 'img[alt="微信支付二维码"]');

    await browser.$("button=微信购买 100.00 积分").click();
    await textShown(browser, "已有待支付充值订单");

    await control("recharge-order", { status: "paid" });
    await paymentResultShown(browser, "已支付", 5_000);
    await browser.waitUntil(async () => (await menuBalance(browser)) === "平台积分 200.00", { timeout: 5_000 });
    await shot(browser, "recharge-paid");
    await browser.$(".account-ui-checkout-card").$("button=关闭").click();
    await textShown(browser, "创建订单后，支付二维码会显示在这里。");
    expect(await browser.$(".account-ui-order-table").getText()).toContain("已支付");
  });

  it("shows why a checkout failed, shows Alipay's payment code, and ends an order that expires unpaid", async () => {
    const { browser } = app;
    await control("recharge", { paidAfterReads: null, ttlMs: 12_000 });
    await pickRechargeAmount(browser, "100.00");
    await control("faults", { method: "POST", path: "re:^/api/wallet/recharge-orders$", status: 503, count: 1 });
    await browser.$("button=微信购买 100.00 积分").click();
    await textShown(browser, "injected fault 503");
    await textShown(browser, "创建订单后，支付二维码会显示在这里。");
    expect(await browser.$(".account-ui-payment-qr").isExisting()).toBe(false);
    await shot(browser, "recharge-checkout-failed");

    await browser.$(".account-ui-purchase-card").$("button=支付宝").click();
    await browser.$("button=支付宝购买 100.00 积分").click();
    await shown(browser, 'img[alt="支付宝支付二维码"]');
    const card = browser.$(".account-ui-checkout-card");
    expect(await card.getText()).toContain("支付宝 · ");
    expect(await card.$(".account-ui-status").getText()).toBe("待支付");
    await shot(browser, "recharge-alipay");

    // Nobody pays: once the order's time is up the code gives way to the result.
    await paymentResultShown(browser, "已过期", 30_000);
    expect(await browser.$(".account-ui-payment-qr").isExisting()).toBe(false);
    expect(await menuBalance(browser)).toBe("平台积分 100.00");
    await shot(browser, "recharge-expired");
  });

  it("sees a payment made after a failed status read without 刷新, and polls only while the section is shown", async () => {
    const { browser } = app;
    await control("recharge", { paidAfterReads: null });
    await pickRechargeAmount(browser, "30.00");
    await browser.$("button=微信购买 30.00 积分").click();
    await shown(browser, 'img[alt="微信支付二维码"]');

    // Away from the section nobody reads the order's status; back in it, the reads go on.
    const statusReads = async () =>
      (await receipts()).filter(
        (call) => call.method === "GET" && /^\/api\/wallet\/recharge-orders\/TS/.test(call.path),
      ).length;
    await section(browser, "积分与使用").click();
    await textShown(browser, "新用户赠送积分");
    const away = await statusReads();
    await browser.pause(4_500);
    expect(await statusReads()).toBe(away);
    await section(browser, "充值与订单").click();
    await browser.waitUntil(async () => (await statusReads()) > away, { timeout: 6_000, timeoutMsg: "no status read" });

    // One failed read: the code stays and the reading goes on by itself.
    await control("faults", { method: "GET", path: "re:^/api/wallet/recharge-orders/TS", status: 503, count: 1 });
    await textShown(browser, "支付状态查询中断，正在重试（1/3）", 6_000);
    expect(await browser.$('img[alt="微信支付二维码"]').isDisplayed()).toBe(true);
    await shot(browser, "recharge-poll-retrying");

    // A refused second order and the retry's note share the bar; 关闭 closes it.
    await browser.$("button=微信购买 30.00 积分").click();
    await textShown(browser, "已有待支付充值订单");
    await browser.$(".account-ui-inline-error").$("button=关闭").click();
    await browser.waitUntil(async () => !(await browser.$(".account-ui-inline-error").isExisting()), {
      timeout: 3_000,
      timeoutMsg: "the message bar stayed after 关闭",
    });

    await control("recharge-order", { status: "paid" });
    await paymentResultShown(browser, "已支付", 6_000);
    await browser.waitUntil(async () => (await menuBalance(browser)) === "平台积分 130.00", { timeout: 5_000 });
    await shot(browser, "recharge-paid-after-failed-read");
  });

  it("copies the invitation code, saves two share images side by side saying where each went, says a failed one and converts the invitation points", async () => {
    const { browser } = app;
    await openSettings(browser, "邀请与奖励");
    await shown(browser, 'img[alt="Tessary 邀请二维码"]');
    await browser.$("button=复制邀请码").click();
    await textShown(browser, "邀请码已复制");
    const display = inject("display") || process.env.DISPLAY;
    const clipboard = execFileSync("xclip", ["-selection", "clipboard", "-o"], {
      env: { ...process.env, DISPLAY: display },
    }).toString();
    expect(clipboard).toBe("TESSDEMO");
    await browser.$("button=复制邀请链接").click();
    await textShown(browser, "邀请链接已复制");
    const link = execFileSync("xclip", ["-selection", "clipboard", "-o"], {
      env: { ...process.env, DISPLAY: display },
    }).toString();
    expect(link).toBe("https://tessary.tech/invite/TESSDEMO");

    // Each image is saved beside the last, and the screen says where it went.
    for (const name of ["Tessary-邀请-TESSDEMO.png", "Tessary-邀请-TESSDEMO (1).png"]) {
      await browser.$("button=下载分享图").click();
      await textShown(browser, `分享图已保存到 ${join(downloads, name)}`);
      expect(await browser.$(".settings-content").getText()).not.toContain("分享图已开始下载");
    }
    const saved = readdirSync(downloads).sort();
    mkdirSync(shotsDir, { recursive: true });
    copyFileSync(join(downloads, saved[1]), join(shotsDir, "account-share-image.png"));
    expect(saved).toEqual(["Tessary-邀请-TESSDEMO (1).png", "Tessary-邀请-TESSDEMO.png"]);
    for (const name of saved) {
      const png = readFileSync(join(downloads, name));
      expect([png.readUInt32BE(16), png.readUInt32BE(20)]).toEqual([1080, 1620]);
    }
    await shot(browser, "invite");

    // The download folder is gone, a file in its place: the failure says where the image was meant to go,
    // with the system's reason.
    renameSync(downloads, `${downloads}.saved`);
    writeFileSync(downloads, "");
    await browser.$("button=下载分享图").click();
    const alert = await shown(browser, ".settings-content [role=alert]");
    const meant = `分享图未能保存到 ${join(downloads, "Tessary-邀请-TESSDEMO.png")}（`;
    await browser.waitUntil(async () => (await alert.getText()).startsWith(meant), {
      timeout: 10_000,
      timeoutMsg: "the failed download was not said",
    });
    await shot(browser, "invite-share-failed");
    rmSync(downloads);
    renameSync(`${downloads}.saved`, downloads);

    await browser.$("button=全部转入平台积分").click();
    await textShown(browser, "邀请积分已转入平台积分");
    await textShown(browser, "当前可转入 0.00 邀请积分。");
    expect(await menuBalance(browser)).toBe("平台积分 136.50");
  });

  it("binds WeChat through the dialog, applies for the withdrawal and opens the receipt confirmation", async () => {
    const { browser } = app;
    await openSettings(browser, "积分提现");
    const bind = await shown(browser, "button=绑定微信");
    await bind.click();
    await shown(browser, 'div[role="dialog"] img[alt="微信扫码绑定"]');
    await shot(browser, "withdraw-bind-dialog");
    await browser.$("button=我已完成，刷新状态").click();
    await textShown(browser, "已绑定：o6_b***Yx2");
    expect(await browser.$('div[role="dialog"]').isExisting()).toBe(false);

    await browser.$("button=申请提现 36.50").click();
    await textShown(browser, "积分提现申请已提交，等待后台审核。");
    await textShown(browser, "待确认收款");
    const confirm = await shown(browser, "button=确认收款");
    await confirm.click();
    const dialog = await shown(browser, 'div[role="dialog"]');
    await browser.pause(1_000);
    expect(await dialog.isDisplayed()).toBe(true);
    await shot(browser, "withdraw-confirm-dialog");
    await browser.keys("Escape");
    await browser.waitUntil(async () => !(await browser.$('div[role="dialog"]').isExisting()));
    expect(await browser.execute(() => document.activeElement?.textContent)).toBe("确认收款");
  });

  it("reports a withdrawal and a message as sent although the reload after them fails", async () => {
    const { browser } = app;
    await control("wechat", { bound: true });
    await openSettings(browser, "积分提现");
    await shown(browser, "button=申请提现 36.50");
    await control("faults", { method: "GET", path: "/api/wallet/withdraw-requests", status: 500 });
    await browser.$("button=申请提现 36.50").click();
    await textShown(browser, "积分提现申请已提交，等待后台审核。");
    expect((await demoState()).withdrawals).toHaveLength(1);
    // The old sum is not offered a second time while no reload has answered.
    expect(await browser.$("button=申请提现 36.50").isEnabled()).toBe(false);
    await textShown(browser, "可提现余额尚未刷新，请点击“刷新”后再申请。");

    await section(browser, "支持").click();
    await (await shown(browser, ".settings-content textarea")).setValue("导出的文档打不开");
    await control("faults", { method: "GET", path: "/api/feedback/my", status: 500 });
    await browser.$("button=提交留言").click();
    await textShown(browser, "留言已提交。");
    const feedback = (await demoState()).feedback.filter((item) => item.content === "导出的文档打不开");
    expect(feedback).toHaveLength(1);
    await shot(browser, "support-sent");
  });

  it("shows the program's version and the message history, and switches the theme in the settings and the header", async () => {
    const { browser } = app;
    const version = programVersion();
    await openSettings(browser, "支持");
    await textShown(browser, `版本 ${version}`);
    await (await shown(browser, ".settings-content textarea")).setValue("导出的表格缺少单位");
    await browser.$("button=提交留言").click();
    await textShown(browser, "留言已提交。");
    await textShown(browser, "导出的表格缺少单位");
    // The history holds the earlier message too.
    await textShown(browser, "希望支持批量上传数据表。");
    expect((await demoState()).feedback.map((item) => item.content)).toContain("导出的表格缺少单位");
    await shot(browser, "support-history");

    const theme = () => browser.$("[data-theme]").getAttribute("data-theme");
    await section(browser, "应用设置").click();
    await (await shown(browser, "button*=深色背景与浅色文字")).click();
    await browser.waitUntil(async () => (await theme()) === "dark", { timeoutMsg: "the dark theme was not applied" });
    expect(await browser.$("button*=深色背景与浅色文字").getAttribute("aria-pressed")).toBe("true");
    await shot(browser, "theme-dark");
    await (await shown(browser, '.settings-header-bar button[aria-label="切换到浅色主题"]')).click();
    await browser.waitUntil(async () => (await theme()) === "light", {
      timeoutMsg: "the header toggle left the theme",
    });
    expect(await browser.$("button*=明亮背景与深色文字").getAttribute("aria-pressed")).toBe("true");
  });

  it("keeps the support section with the deferral notice while a message is typed", async () => {
    const { browser } = app;
    await openSettings(browser, "支持");
    await (await shown(browser, ".settings-content textarea")).setValue("还没写完");
    await section(browser, "应用设置").click();
    await textShown(
      browser,
      "支持页面的留言或联系方式尚未提交。已保留当前页面，请先保存、提交或清空未完成内容，再查看应用更新。",
    );
    expect(await browser.$('nav[aria-label="设置分类"] button[aria-current="page"]').getText()).toContain("支持");
    await shot(browser, "deferral");
  });
});
