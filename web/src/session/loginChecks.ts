export const INVALID_PHONE = "请输入有效的 11 位手机号。";
export const AGREEMENT_REQUIRED = "请先阅读并同意用户服务协议和隐私政策。";
export const INVALID_CODE = "请输入有效的短信验证码。";
export const MISSING_CREDENTIALS = "请输入账号和密码。";
export const CODE_SENT = "验证码已发送，请查看手机短信。";
export const RESEND_DELAY_MS = 60_000;

/** A mainland mobile number: 1 and ten more digits. Expects the trimmed text. */
export function isValidPhone(phone: string): boolean {
  return /^1[0-9]{10}$/.test(phone);
}

/** An SMS code: four to eight digits. Expects the trimmed text. */
export function isValidSmsCode(code: string): boolean {
  return /^[0-9]{4,8}$/.test(code);
}

/** Whole seconds until the code may be sent again (0 when it may). */
export function secondsUntil(resendAt: number | null, now: number): number {
  return resendAt === null ? 0 : Math.max(0, Math.ceil((resendAt - now) / 1000));
}
