import type { AccountRuntime } from "../store/accountRuntime";

/** A step the user finishes by scanning a code with WeChat. */
export interface QrStep {
  kind: "qr";
  content: string;
  title: string;
  description: string;
}

export interface WithdrawPlatform {
  startBinding(): Promise<QrStep>;
  confirm(requestId: number): Promise<QrStep>;
}

/** On the desktop both WeChat steps are QR codes the user scans with the phone. */
export function createDesktopWithdrawPlatform(
  store: Pick<AccountRuntime, "prepareWeChatBinding" | "prepareWithdrawConfirmation">,
): WithdrawPlatform {
  return {
    async startBinding() {
      const url = await store.prepareWeChatBinding();
      return {
        kind: "qr",
        content: url,
        title: "微信扫码绑定",
        description: "请使用微信扫描二维码完成授权，完成后回到当前页面刷新绑定状态。",
      };
    },
    async confirm(requestId) {
      const result = await store.prepareWithdrawConfirmation(requestId, { mode: "qr" });
      if (result.mode !== "qr") throw new Error("确认收款链接无效");
      return {
        kind: "qr",
        content: result.confirmUrl,
        title: "微信扫码确认收款",
        description: "请使用微信扫描二维码打开本次提现的确认收款页面。二维码短期有效，请勿转发。",
      };
    },
  };
}
