import { describe, expect, it } from "vitest";

import { saveShot } from "../harness/chat";
import { useAppOnResetService } from "../harness/fixture";
import { ask, serviceState, textShown } from "../harness/requests";
import { control } from "../harness/service";
import { shown, signInWithSchool, startSignedOut } from "../harness/signIn";

describe("buying points from the request card in the real program", () => {
  const app = useAppOnResetService();

  it("offers 购买积分 beside the lack of points, and 继续执行 then runs the same request", async () => {
    const { browser } = app.current;
    await startSignedOut(browser);
    await signInWithSchool(browser);
    await control("wallet", { balance: 0 });
    await control("recharge", { paidAfterReads: 1 });
    await control("run-script", { mode: "stream", eventDelayMs: 40, deltas: 20 });

    await ask(browser, "积分用完时的问题");
    const card = await shown(browser, 'section[aria-label="需求确认"]');
    await browser.waitUntil(
      async () =>
        (await card
          .$("[role=alert]")
          .getText()
          .catch(() => "")) !== "",
      {
        timeout: 20_000,
      },
    );
    expect(await card.$("[role=alert]").getText()).toBe("积分不足，请购买积分");
    // The card stands where the composer was: the purchase is offered in the card, beside the text.
    const purchase = card.$("button=购买积分");
    await purchase.waitForDisplayed({ timeout: 5_000 });
    expect(await card.$("button*=继续执行").isDisplayed()).toBe(true);
    await saveShot(browser, "request-purchase-offered");
    const [request] = (await serviceState()).requests;
    expect(request).toMatchObject({ status: "ready" });

    await purchase.click();
    const amount = browser.$(".account-ui-amount-grid").$("button*=30.00");
    await amount.waitForDisplayed({ timeout: 10_000 });
    await amount.click();
    await browser.$("button=微信购买 30.00 积分").click();
    await browser.waitUntil(
      async () =>
        (await browser
          .$(".account-ui-payment-result")
          .getText()
          .catch(() => "")) === "已支付",
      { timeout: 15_000, timeoutMsg: "the order was never shown paid" },
    );
    await saveShot(browser, "request-purchase-paid");
    await (await shown(browser, "button.settings-back")).click();

    const back = await shown(browser, 'section[aria-label="需求确认"]');
    await (await back.$("button*=继续执行")).click();
    await shown(browser, "button=停止");
    await saveShot(browser, "request-purchase-resumed");
    await browser.waitUntil(async () => !(await browser.$("button=停止").isExisting()), { timeout: 30_000 });
    await textShown(browser, "积分用完时的问题");

    const state = await serviceState();
    expect(state.requests).toHaveLength(1);
    expect(state.requests[0]).toMatchObject({ request_id: request!.request_id, status: "completed" });
    expect(state.runs.map((run) => run.status)).toEqual(["completed"]);
    expect(await browser.$('section[aria-label="需求确认"]').isExisting()).toBe(false);
  });
});
