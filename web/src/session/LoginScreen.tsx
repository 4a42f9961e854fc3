import "../styles/login.css";

import { useEffect, useId, useRef, useState, type ChangeEvent, type FormEvent } from "react";
import { wordTransportFailure } from "../lib/transportFailure";

import { SchoolField, schoolIdOf } from "../account/school/SchoolField";
import { ProductLogo } from "../ui/ProductLogo";
import { LegalDialog } from "./LegalDialog";
import type { LegalDocument } from "./legalDocuments";
import {
  AGREEMENT_REQUIRED,
  CODE_SENT,
  INVALID_CODE,
  INVALID_PHONE,
  isValidPhone,
  isValidSmsCode,
  MISSING_CREDENTIALS,
} from "./loginChecks";
import { LoginStory } from "./LoginStory";
import { PasswordFields } from "./PasswordFields";
import { failureText } from "./sessionRecords";
import type { AuthSession } from "./sessionTypes";
import { SmsFields } from "./SmsFields";
import { useResendCountdown } from "./useResendCountdown";

export interface LoginScreenProps {
  session: AuthSession;
  /** The session is signing in. */
  pending: boolean;
  /** The session's message (the last sign-in failure), or null. */
  message: string | null;
}

export function LoginScreen({ session, pending, message }: LoginScreenProps) {
  const method = session.loginMethod;
  const ids = { heading: useId(), message: useId() };

  const [username, setUsername] = useState("");
  const [password, setPassword] = useState("");
  const [phone, setPhone] = useState("");
  const [code, setCode] = useState("");
  const [schoolChoice, setSchoolChoice] = useState("");
  const [inviteCode, setInviteCode] = useState("");
  const [agreed, setAgreed] = useState(false);
  const [sending, setSending] = useState(false);
  const sendingNow = useRef(false); // synchronous guard: a double click sends once
  const countdown = useResendCountdown();
  const [shownMessage, setShownMessage] = useState<string | null>(message);
  const [notice, setNotice] = useState<string | null>(null);
  const [legal, setLegal] = useState<LegalDocument | null>(null);

  useEffect(() => setShownMessage(message), [message]);

  const secondsLeft = countdown.secondsLeft;
  const busy = pending || sending;

  function clearFeedback() {
    setShownMessage(null);
    setNotice(null);
  }

  function edit(setter: (value: string) => void, transform: (value: string) => string = (value) => value) {
    return (event: ChangeEvent<HTMLInputElement>) => {
      setter(transform(event.target.value));
      clearFeedback();
    };
  }

  function firstProblem(...checks: (() => string | null)[]): string | null {
    for (const check of checks) {
      const problem = check();
      if (problem !== null) return problem;
    }
    return null;
  }
  const phoneCheck = () => (isValidPhone(phone.trim()) ? null : INVALID_PHONE);
  const agreementCheck = () => (agreed ? null : AGREEMENT_REQUIRED);

  async function sendCode() {
    if (busy || sendingNow.current || secondsLeft > 0) return;
    clearFeedback();
    const problem = firstProblem(phoneCheck, agreementCheck);
    if (problem !== null) {
      setShownMessage(problem);
      return;
    }
    sendingNow.current = true;
    setSending(true);
    try {
      await session.sendSmsCode({ phone_number: phone.trim() });
      countdown.start();
      setNotice(CODE_SENT);
    } catch (error) {
      setShownMessage(failureText(error));
    } finally {
      sendingNow.current = false;
      setSending(false);
    }
  }

  async function submit(event: FormEvent) {
    event.preventDefault();
    if (busy) return;
    clearFeedback();
    const school = schoolChoice === "" ? {} : { school_id: schoolIdOf(schoolChoice) };
    try {
      if (method === "password") {
        if (username.trim() === "" || password === "") {
          setShownMessage(MISSING_CREDENTIALS);
          return;
        }
        await session.login({ username: username.trim(), password, ...school });
      } else {
        const problem = firstProblem(
          phoneCheck,
          () => (isValidSmsCode(code.trim()) ? null : INVALID_CODE),
          agreementCheck,
        );
        if (problem !== null) {
          setShownMessage(problem);
          return;
        }
        const invite = inviteCode.trim();
        await session.smsLogin({
          phone_number: phone.trim(),
          code: code.trim(),
          invite_code: invite === "" ? null : invite,
          ...school,
        });
      }
    } catch (error) {
      // Only refusals before the service call are thrown; service failures arrive as the session's message.
      setShownMessage(failureText(error));
    }
  }

  const codeButtonText = sending ? "发送中…" : secondsLeft > 0 ? `${secondsLeft} 秒后重发` : "获取验证码";

  return (
    <div className="desktop-login">
      <LoginStory />

      <section className="desktop-login-panel" aria-labelledby={ids.heading}>
        <div className="desktop-login-form-area">
          <div className="desktop-login-brand desktop-login-brand-small">
            <ProductLogo size={32} />
            <strong>Tessary</strong>
          </div>
          {method === "password" && <span className="desktop-login-tag">本地开发</span>}
          <h1 id={ids.heading}>{method === "password" ? "登录本地工作台" : "欢迎使用 Tessary"}</h1>
          {method === "password" ? (
            <p className="desktop-login-subtitle">使用账号密码，连接本地科研服务。</p>
          ) : (
            <p className="desktop-login-subtitle">
              验证手机号，继续你的科研工作。
              <br />
              未注册手机号验证后将自动创建账户。
            </p>
          )}

          <form
            className="desktop-login-form"
            onSubmit={submit}
            noValidate
            aria-describedby={shownMessage !== null ? ids.message : undefined}
          >
            <SchoolField
              loadSchools={session.listSchools}
              value={schoolChoice}
              onChange={setSchoolChoice}
              disabled={busy}
            />
            <p className="desktop-login-hint">首次使用请选择学校或无；已有账号沿用已保存选择。</p>

            {method === "password" ? (
              <PasswordFields
                username={username}
                password={password}
                onUsernameChange={edit(setUsername)}
                onPasswordChange={edit(setPassword)}
                disabled={busy}
              />
            ) : (
              <SmsFields
                phone={phone}
                code={code}
                inviteCode={inviteCode}
                agreed={agreed}
                onPhoneChange={(event) => {
                  setPhone(event.target.value);
                  setCode("");
                  clearFeedback();
                }}
                onCodeChange={edit(setCode)}
                onInviteCodeChange={edit(setInviteCode, (value) => value.toUpperCase())}
                onAgreedChange={(event) => {
                  setAgreed(event.target.checked);
                  clearFeedback();
                }}
                codeButtonText={codeButtonText}
                codeButtonDisabled={busy || secondsLeft > 0}
                onSendCode={() => void sendCode()}
                onShowLegal={setLegal}
                disabled={busy}
              />
            )}

            {shownMessage !== null && (
              <p id={ids.message} className="desktop-login-error" role="alert">
                {wordTransportFailure(shownMessage)}
              </p>
            )}
            {notice !== null && (
              <p className="desktop-login-notice" role="status">
                {notice}
              </p>
            )}

            <button type="submit" className="desktop-login-submit" disabled={busy}>
              {pending ? (
                <>
                  <span className="spinner" aria-hidden="true" />
                  正在登录…
                </>
              ) : method === "password" ? (
                "登录"
              ) : (
                "登录 / 注册"
              )}
            </button>
          </form>

          <p className="desktop-login-note">
            {method === "password" ? "登录凭据保存在本机系统凭据管理器中。" : "与你的 Web 账户相通，研究记录随时继续。"}
          </p>
        </div>
        <footer className="desktop-login-footer">Tessary Desktop</footer>
      </section>

      {legal !== null && <LegalDialog document={legal} onClose={() => setLegal(null)} />}
    </div>
  );
}
