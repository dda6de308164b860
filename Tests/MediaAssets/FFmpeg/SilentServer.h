// A loopback HTTP address that takes connections and never answers: the kernel queues them in the
// listen backlog, and nobody ever reads a request.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

class FSilentServer
{
public:
	FSilentServer()
	{
		Listener = socket(AF_INET, SOCK_STREAM, 0);
		sockaddr_in Address{};
		Address.sin_family = AF_INET;
		Address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
		socklen_t Length = sizeof(Address);
		if (Listener < 0 || bind(Listener, reinterpret_cast<sockaddr*>(&Address), sizeof(Address)) != 0 ||
		    listen(Listener, 4) != 0 || getsockname(Listener, reinterpret_cast<sockaddr*>(&Address), &Length) != 0)
		{
			return;
		}
		Port = ntohs(Address.sin_port);
	}
	~FSilentServer()
	{
		if (Listener >= 0)
		{
			close(Listener);
		}
	}
	FSilentServer(const FSilentServer&) = delete;
	FSilentServer& operator=(const FSilentServer&) = delete;

	bool IsListening() const { return Port != 0; }
	/** "http://127.0.0.1:PORT/lesson.mp4". */
	std::string LessonUrl() const { return "http://127.0.0.1:" + std::to_string(Port) + "/lesson.mp4"; }

private:
	int Listener = -1;
	int Port = 0;
};
