import "../styles/login.css";

import { useEffect, useId, useRef, useState, type ChangeEvent, type FormEvent } from "react";

import { SchoolField, schoolIdOf } from "../account/school/SchoolField";
import { ProductLogo } from "../workspace/chrome/ProductLogo";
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
  RESEND_DELAY_MS,
  secondsUntil,
} from "./loginChecks";
import { FilesIcon, PaperIcon, ResearchIcon } from "./LoginIcons";
import { failureText } from "./sessionRecords";
import type { AuthSession } from "./sessionTypes";

export interface LoginScreenProps {
  session: AuthSession;
  /** The session is signing in. */
  pending: boolean;
  /** The session's message (the last sign-in failure), or null. */
  message: string | null;
}

export function LoginScreen({ session, pending, message }: LoginScreenProps) {
  const method = session.loginMethod;
  const ids = {
    heading: useId(),
    message: useId(),
    username: useId(),
    password: useId(),
    phone: useId(),
    code: useId(),
    invite: useId(),
    agree: useId(),
  };

  const [username, setUsername] = useState("");
  const [password, setPassword] = useState("");
  const [passwordShown, setPasswordShown] = useState(false);
  const [phone, setPhone] = useState("");
  const [code, setCode] = useState("");
  const [schoolChoice, setSchoolChoice] = useState("");
  const [inviteCode, setInviteCode] = useState("");
  const [agreed, setAgreed] = useState(false);
  const [sending, setSending] = useState(false);
  const sendingNow = useRef(false); // synchronous guard: a double click sends once
  const [resendAt, setResendAt] = useState<number | null>(null);
  const [now, setNow] = useState(() => Date.now());
  const [shownMessage, setShownMessage] = useState<string | null>(message);
  const [notice, setNotice] = useState<string | null>(null);
  const [legal, setLegal] = useState<LegalDocument | null>(null);

  useEffect(() => setShownMessage(message), [message]);

  useEffect(() => {
    if (resendAt === null || resendAt <= Date.now()) return;
    const timer = window.setInterval(() => {
      const time = Date.now();
      setNow(time);
      if (time >= resendAt) window.clearInterval(timer);
    }, 1000);
    return () => window.clearInterval(timer);
  }, [resendAt]);

  const secondsLeft = secondsUntil(resendAt, now);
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
      const time = Date.now();
      setNow(time);
      setResendAt(time + RESEND_DELAY_MS);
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
      <section className="desktop-login-story">
        <div className="desktop-login-brand">
          <ProductLogo size={44} />
          <div>
            <strong>Tessary</strong>
            <small>DESKTOP</small>
          </div>
        </div>
        <div className="desktop-login-story-body">
          <p className="desktop-login-kicker">YOUR RESEARCH WORKSPACE</p>
          <h2>
            把研究，
            <br />
            继续下去。
          </h2>
          <p>从一个问题，到一份有据可循的成果。让资料、分析和写作，在同一个工作台中连接。</p>
          <ul>
            <li>
              <FilesIcon />
              整理资料，随时继续追问
            </li>
            <li>
              <ResearchIcon />
              推进研究，保留分析过程
            </li>
            <li>
              <PaperIcon />
              撰写论文，逐步完善成果
            </li>
          </ul>
        </div>
        <p className="desktop-login-story-footer">
          医学科研智能工作台
          <br />
          辅助研究与判断，成果请结合原始资料复核。
        </p>
      </section>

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
              <>
                <div className="desktop-login-field">
                  <label htmlFor={ids.username}>账号</label>
                  <input
                    id={ids.username}
                    value={username}
                    onChange={edit(setUsername)}
                    placeholder="请输入本地账号"
                    autoComplete="username"
                    disabled={busy}
                  />
                </div>
                <div className="desktop-login-field">
                  <label htmlFor={ids.password}>密码</label>
                  <div className="desktop-login-password">
                    <input
                      id={ids.password}
                      type={passwordShown ? "text" : "password"}
                      value={password}
                      onChange={edit(setPassword)}
                      placeholder="请输入密码"
                      autoComplete="current-password"
                      disabled={busy}
                    />
                    <button
                      type="button"
                      aria-pressed={passwordShown}
                      onClick={() => setPasswordShown((shown) => !shown)}
                      disabled={busy}
                    >
                      {passwordShown ? "隐藏" : "显示"}
                    </button>
                  </div>
                </div>
              </>
            ) : (
              <>
                <div className="desktop-login-field">
                  <label htmlFor={ids.phone}>手机号</label>
                  <div className="desktop-login-phone">
                    <span aria-hidden="true">+86</span>
                    <input
                      id={ids.phone}
                      type="tel"
                      inputMode="numeric"
                      maxLength={11}
                      value={phone}
                      onChange={(event) => {
                        setPhone(event.target.value);
                        setCode("");
                        clearFeedback();
                      }}
                      placeholder="请输入手机号"
                      autoComplete="tel-national"
                      disabled={busy}
                    />
                  </div>
                </div>
                <div className="desktop-login-field">
                  <label htmlFor={ids.code}>验证码</label>
                  <div className="desktop-login-code-row">
                    <input
                      id={ids.code}
                      inputMode="numeric"
                      maxLength={8}
                      value={code}
                      onChange={edit(setCode)}
                      placeholder="请输入验证码"
                      autoComplete="one-time-code"
                      disabled={busy}
                    />
                    <button type="button" onClick={() => void sendCode()} disabled={busy || secondsLeft > 0}>
                      {codeButtonText}
                    </button>
                  </div>
                </div>
                <details className="desktop-login-invite">
                  <summary>有邀请码？（选填）</summary>
                  <div className="desktop-login-field">
                    <label htmlFor={ids.invite}>邀请码</label>
                    <input
                      id={ids.invite}
                      value={inviteCode}
                      onChange={edit(setInviteCode, (value) => value.toUpperCase())}
                      placeholder="请输入邀请码"
                      autoComplete="off"
                      disabled={busy}
                    />
                  </div>
                  <p className="desktop-login-hint">邀请码仅在首次注册时使用。</p>
                </details>
                <div className="desktop-login-agreement">
                  <input
                    id={ids.agree}
                    type="checkbox"
                    checked={agreed}
                    onChange={(event) => {
                      setAgreed(event.target.checked);
                      clearFeedback();
                    }}
                    disabled={busy}
                  />
                  <label htmlFor={ids.agree}>我已阅读并同意</label>
                  <button type="button" className="desktop-login-link" onClick={() => setLegal("terms")}>
                    《用户服务协议》
                  </button>
                  和
                  <button type="button" className="desktop-login-link" onClick={() => setLegal("privacy")}>
                    《隐私政策》
                  </button>
                </div>
              </>
            )}

            {shownMessage !== null && (
              <p id={ids.message} className="desktop-login-error" role="alert">
                {shownMessage}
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
