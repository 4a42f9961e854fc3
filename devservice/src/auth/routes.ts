import { isoNow } from "../clock.js";
import { HttpError, invalidField } from "../http/errors.js";
import { has, text } from "../http/fields.js";
import { json } from "../http/reply.js";
import { readJsonObject } from "../http/body.js";
import type { Router } from "../http/router.js";
import { SCHOOLS, SMS_TEST_CODE } from "../state/seed.js";
import type { ServiceState } from "../state/store.js";
import type { Account } from "../state/types.js";
import { verifyPassword } from "./passwords.js";

const PHONE = /^1\d{10}$/;
const SMS_CODE_TTL_MS = 10 * 60 * 1000;
const SMS_RESEND_MS = 60 * 1000;

/** Reads `school_id` (number or null) when present; undefined when the member is absent. */
function readSchoolChoice(state: ServiceState, body: Record<string, unknown>): number | null | undefined {
  if (!has(body, "school_id")) return undefined;
  const value = body.school_id;
  if (value === null) return null;
  if (typeof value !== "number" || !Number.isInteger(value) || !state.school(value)) {
    throw invalidField(["school_id"], "请选择有效学校");
  }
  return value;
}

export function applySchool(state: ServiceState, account: Account, schoolId: number | null): void {
  account.user.school_id = schoolId;
  account.user.school_name = schoolId === null ? null : (state.school(schoolId)?.name ?? null);
  account.user.school_selection_confirmed = true;
  account.user.updated_at = isoNow();
}

/** A first sign-in may carry the school choice; an already confirmed choice is kept. */
function applySignInSchool(state: ServiceState, account: Account, choice: number | null | undefined): void {
  if (choice === undefined || account.user.school_selection_confirmed) return;
  applySchool(state, account, choice);
}

function signedIn(state: ServiceState, account: Account) {
  return json({ access_token: state.issueToken(account.user.id), token_type: "bearer", user: account.user });
}

export function registerAuthRoutes(router: Router): void {
  router.public("POST", "/api/auth/login", async (ctx) => {
    const body = await readJsonObject(ctx.req);
    const username = text(body, "username").trim();
    const password = text(body, "password", { allowBlank: true });
    const choice = readSchoolChoice(ctx.state, body);
    const account = ctx.state.findAccountByUsername(username);
    // Same answer for an unknown name and a wrong password.
    if (!account || !verifyPassword(password, account.password)) throw new HttpError(401, "账号或密码错误");
    if (account.user.status !== "active") throw new HttpError(403, "账号已停用");
    applySignInSchool(ctx.state, account, choice);
    return signedIn(ctx.state, account);
  });

  router.public("POST", "/api/auth/sms/send-code", async (ctx) => {
    const body = await readJsonObject(ctx.req);
    const phone = text(body, "phone_number").trim();
    if (!PHONE.test(phone)) throw invalidField(["phone_number"], "请输入有效的 11 位手机号。");
    const sentAt = ctx.state.smsCodes.get(phone);
    const now = Date.now();
    if (sentAt !== undefined && now - sentAt < SMS_RESEND_MS) {
      return json({ success: false, message: "验证码发送过于频繁，请稍后再试。" });
    }
    ctx.state.smsCodes.set(phone, now);
    return json({ success: true, message: "验证码已发送" });
  });

  router.public("POST", "/api/auth/sms/login", async (ctx) => {
    const body = await readJsonObject(ctx.req);
    const phone = text(body, "phone_number").trim();
    const code = text(body, "code").trim();
    const invite = body.invite_code;
    if (invite !== undefined && invite !== null && typeof invite !== "string") {
      throw invalidField(["invite_code"], "invite_code 必须是字符串或 null");
    }
    const choice = readSchoolChoice(ctx.state, body);
    if (!PHONE.test(phone)) throw invalidField(["phone_number"], "请输入有效的 11 位手机号。");
    const sentAt = ctx.state.smsCodes.get(phone);
    if (sentAt === undefined || Date.now() - sentAt > SMS_CODE_TTL_MS || code !== SMS_TEST_CODE) {
      throw new HttpError(400, "验证码错误或已过期");
    }
    let account = ctx.state.findAccountByPhone(phone);
    if (!account) {
      // The invitation code only counts when the number registers.
      const inviteCode = typeof invite === "string" ? invite.trim().toUpperCase() : "";
      const inviter = inviteCode ? ctx.state.findAccountByInviteCode(inviteCode) : undefined;
      if (inviteCode && !inviter) throw new HttpError(400, "邀请码无效");
      account = ctx.state.createAccount({ username: `user_${phone.slice(-4)}_${ctx.state.nextId("sms-user")}`, phone });
      if (inviter) {
        inviter.invitedUserCount++;
        account.invitedBy = inviter.user.id;
      }
    }
    ctx.state.smsCodes.delete(phone);
    applySignInSchool(ctx.state, account, choice);
    return signedIn(ctx.state, account);
  });

  router.user("GET", "/api/auth/me", (_ctx, account) => json(account.user));

  router.user("PATCH", "/api/auth/me", async (ctx, account) => {
    const body = await readJsonObject(ctx.req);
    if (!has(body, "school_id")) throw invalidField(["school_id"], "缺少 school_id", "missing");
    const choice = readSchoolChoice(ctx.state, body);
    applySchool(ctx.state, account, choice ?? null);
    return json(account.user);
  });

  // The sign-in screen offers the school list before anyone has signed in.
  router.public("GET", "/api/academic/schools", () => json(SCHOOLS));
}
